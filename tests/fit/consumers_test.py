#!/usr/bin/env python3
"""zolt-fit's JSON and CSV as Python's json and csv modules read them: the
JSON's numbers give back the report's digits when rounded, the CSV holds a
row per hole with the JSON's values. Usage: consumers_test.py ZOLT-FIT SAMPLE"""
import csv
import json
import os
import random
import subprocess
import sys
import tempfile


def run(fit, work, *args):
    subprocess.run([fit, *args], cwd=work, check=True, stderr=subprocess.PIPE)


def report_holes(path):
    """The hole lines of a report, as the texts of their five fields."""
    with open(path, encoding="ascii") as f:
        lines = f.read().split("\n")
    return [line.split(", ") for line in lines[5:] if line.count(", ") == 4]


def check(fit, work, dat, spacing, web):
    with open(os.path.join(work, "ZOLT.DAT"), "w", encoding="ascii") as f:
        f.write(dat)
    model = ["--web"] if web else []
    run(fit, work, "--spacing", spacing, *model)
    run(fit, work, "--spacing", spacing, *model, "-o", "fit.json")
    run(fit, work, "--spacing", spacing, *model, "-o", "fit.csv")
    with open(os.path.join(work, "fit.json"), encoding="ascii") as f:
        result = json.load(f)
    with open(os.path.join(work, "fit.csv"), newline="", encoding="ascii") as f:
        rows = list(csv.reader(f))
    holes = report_holes(os.path.join(work, "ZOLT.OUT"))
    where = f"{dat!r} at {spacing}"
    assert result["model"] == ("web" if web else "arc"), where
    assert result["converged"] is True, where
    assert len(result["holes"]) == len(holes) == len(rows) - 1, where
    assert rows[0] == ["n", "diameter", "x", "y", "angle_deg"], where
    for hole, fields, row in zip(result["holes"], holes, rows[1:]):
        figures = [hole["diameter"], hole["x"], hole["y"], hole["angle_deg"]]
        # the report's digits, signs as zolt writes them
        shown = [f"{figures[0]:.4f}", f"{figures[1]:+.4f}", f"{figures[2]:+.4f}", f"{figures[3]:.4f}"]
        assert shown == fields[1:], f"{where}: {shown} against {fields}"
        assert int(row[0]) == hole["n"] and [float(v) for v in row[1:]] == figures, where
    if web and len(holes) > 1:
        least = result["least_web"]
        assert least["web"] >= float(spacing) - 1e-9 * result["bcd"], where
        assert result["overlaps"] == [], where


def main():
    fit, sample = sys.argv[1], sys.argv[2]
    with open(sample, encoding="ascii") as f:
        sample_dat = f.read()
    gen = random.Random(11)
    with tempfile.TemporaryDirectory() as work:
        for web in (False, True):
            check(fit, work, sample_dat, "0.1", web)
        for _ in range(40):
            n = gen.randint(2, 30)
            dat = "STARTOFDATA\n" + "".join(f"{gen.uniform(0.1, 5.0)!r}\n" for _ in range(n))
            check(fit, work, dat, repr(gen.uniform(0.0, 3.0)), gen.random() < 0.7)
    print("zolt-fit's JSON and CSV read back")


if __name__ == "__main__":
    main()
