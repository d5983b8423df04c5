#!/usr/bin/env python3
"""zolt-fit's JSON and CSV as Python's json and csv modules read them: the
JSON's numbers give back the report's digits when rounded, the CSV holds a
row per hole with the JSON's values; the true web on the safe side of its
least circle, laid out on the report's; the best order's figures and the
data file it writes. Usage: consumers_test.py ZOLT-FIT SAMPLE"""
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
        # on the safe side: every web at least the spacing, as computed
        least = result["least_web"]
        assert least["web"] >= float(spacing), where
        assert result["overlaps"] == [], where
        # the holes stand on the report's circle: the least one rounded up
        bcd, least_bcd = result["bcd"], result["min_bcd"]
        assert least_bcd <= bcd < least_bcd + 1e-4 and float(f"{bcd:.4f}") == bcd, f"{where}: {bcd}"
    return result


def check_best_order(fit, work, dat, spacing):
    """--best-order: the order a permutation, no worse than the given one,
    not below its bound; the data file it writes reads back to that order,
    its free text kept, and gives the same least circle without the option."""
    result = check(fit, work, dat, spacing, True)
    with open(os.path.join(work, "ZOLT.DAT"), "w", encoding="ascii") as f:
        f.write(dat)
    run(fit, work, "--spacing", spacing, "--web", "--best-order", "-o", "best.json", "--write-data", "best.dat")
    with open(os.path.join(work, "best.json"), encoding="ascii") as f:
        best = json.load(f)
    where = f"{dat!r} at {spacing}, best order"
    n = len(best["holes"])
    assert sorted(best["order"]) == list(range(n)), where
    assert best["given_order_bcd"] == result["min_bcd"], where
    assert best["lower_bound"] <= best["min_bcd"] <= best["given_order_bcd"], where
    assert best["optimal"] is (n <= 12), where
    assert best["least_web"]["web"] >= float(spacing), where
    diameters = [float(v) for v in dat.split("STARTOFDATA\n")[1].split("\n") if v]
    assert [h["diameter"] for h in best["holes"]] == [diameters[i] for i in best["order"]], where
    with open(os.path.join(work, "best.dat"), encoding="ascii") as f:
        written = f.read()
    assert written.startswith(dat.split("STARTOFDATA")[0] + "STARTOFDATA\n"), where
    run(fit, work, "best.dat", "--spacing", spacing, "--web", "-o", "again.json")
    with open(os.path.join(work, "again.json"), encoding="ascii") as f:
        again = json.load(f)
    assert again["min_bcd"] == best["min_bcd"], where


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
        # the large holes across the centre by symmetry: exactly 1.02
        result = check(fit, work, "STARTOFDATA\n1\n0.05\n1\n0.05\n", "0.02", True)
        assert abs(result["min_bcd"] - 1.02) <= 1e-13 * 1.02, result["min_bcd"]
        for n in (4, 7, 12, 30):
            dat = "A cover\n\nSTARTOFDATA\n" + "".join(f"{gen.choice([1.6, 2.5, 6.0, 12.0])!r}\n" for _ in range(n))
            check_best_order(fit, work, dat, repr(gen.uniform(0.1, 3.0)))
    print("zolt-fit's JSON and CSV read back")


if __name__ == "__main__":
    main()
