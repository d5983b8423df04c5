"""The page's programs against the native ones in whole runs: every golden
run of tests/golden, and generated runs, each run through run.mjs (the
page's own zolt, zolt-fit, zolt-draw and zolt-gcode under node, as
processes) and natively, each in a folder of its own made alike; standard
output, standard error, the status of each command and every file the run
leaves must be the same bytes.

usage: runs_test.py --node NODE --runner run.mjs --page zolt.html
                    --zolt ZOLT --fit ZOLT_FIT --draw ZOLT_DRAW --gcode ZOLT_GCODE
                    --golden tests/golden --work DIR [--runs N] [--seed S] [--jobs J]

A generated run is a data file and zolt's two answers, then a command of
zolt-fit, zolt-draw or zolt-gcode on what zolt left. Its rings probe the
edges: figures of 1e37 printed in full, answers typed at the exact
minimum to 16 digits (the native zolt-fit's least circle), the most holes a
data file takes, tiny holes and spacings, alongside ordinary rings. The
seed makes them again; it is printed with the time the runs took.
"""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import subprocess
import sys
import time
import unittest

SKIPPED = 77
RUN_TIMEOUT_S = 120
MAX_VALUES = 100                 # the most values a data file takes
SHOWN = 10                       # differing runs described in full
PROGRAMS = ("zolt", "zolt-fit", "zolt-draw", "zolt-gcode")

ARGS = None


# ---------------------------------------------------------------- folders

def describe(folder):
    """Every entry under `folder`, by its path: ("dir", mode), ("link",
    target) or ("file", mode, bytes)."""
    tree = {}
    for root, dirs, files in os.walk(folder):
        for name in sorted(dirs + files):
            path = os.path.join(root, name)
            rel = os.path.relpath(path, folder)
            st = os.lstat(path)
            if os.path.islink(path):
                tree[rel] = ("link", os.readlink(path))
            elif os.path.isdir(path):
                tree[rel] = ("dir", st.st_mode & 0o7777)
            else:
                with open(path, "rb") as f:
                    tree[rel] = ("file", st.st_mode & 0o7777, f.read())
        dirs[:] = [d for d in dirs if not os.path.islink(os.path.join(root, d))]
    return tree


def make_folder(folder, files):
    """A fresh folder holding `files`: {path: bytes}, or a golden case's
    before/ folder copied whole, links as links."""
    shutil.rmtree(folder, ignore_errors=True)
    if isinstance(files, str):
        shutil.copytree(files, folder, symlinks=True)
        return
    os.makedirs(folder)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


# ---------------------------------------------------------------- runs

def native_command(program, args):
    exe = {"zolt": ARGS.zolt, "zolt-fit": ARGS.fit, "zolt-draw": ARGS.draw, "zolt-gcode": ARGS.gcode}[program]
    return [exe] + args, program


def page_command(program, args):
    return [ARGS.node, ARGS.runner, "--page", ARGS.page, program] + args, None


def run_commands(folder, commands, command_of):
    """Each (program, args, stdin) in `folder`: [(status, stdout, stderr)]."""
    results = []
    for program, args, stdin in commands:
        cmd, argv0 = command_of(program, args)
        p = subprocess.run([argv0] + cmd[1:] if argv0 else cmd, executable=cmd[0], cwd=folder,
                           input=stdin, capture_output=True, timeout=RUN_TIMEOUT_S,
                           env={"PATH": os.environ.get("PATH", ""), "HOME": folder})
        results.append((p.returncode, p.stdout, p.stderr))
    return results


def compare(case):
    """Runs `case` both ways: a list of what differs, empty when nothing."""
    name, files, commands = case
    where = os.path.join(ARGS.work, name)
    native_dir = os.path.join(where, "native")
    page_dir = os.path.join(where, "page")
    make_folder(native_dir, files)
    make_folder(page_dir, files)
    native = run_commands(native_dir, commands, native_command)
    page = run_commands(page_dir, commands, page_command)
    faults = []
    for (program, args, _), n, p in zip(commands, native, page):
        line = " ".join([program] + args)
        for what, a, b in (("status", n[0], p[0]), ("stdout", n[1], p[1]), ("stderr", n[2], p[2])):
            if a != b:
                faults.append(f"{line}: {what}: native {a!r:.300} page {b!r:.300}")
    tn = describe(native_dir)
    tp = describe(page_dir)
    for path in sorted(set(tn) | set(tp)):
        if tn.get(path) != tp.get(path):
            faults.append(f"{path}: native {tn.get(path)!r:.300} page {tp.get(path)!r:.300}")
    if not faults:
        shutil.rmtree(where)
    return faults


# ---------------------------------------------------------------- cases

def golden_cases():
    cases = []
    for name in sorted(os.listdir(ARGS.golden)):
        c = os.path.join(ARGS.golden, name)
        if not os.path.isdir(c):
            continue
        with open(os.path.join(c, "answers.txt"), "rb") as f:
            answers = f.read()
        args = []
        if os.path.exists(os.path.join(c, "args")):
            with open(os.path.join(c, "args"), encoding="utf-8") as f:
                args = f.read().splitlines()
        cases.append(("golden-" + name, os.path.join(c, "before"), [("zolt", args, answers)]))
    return cases


def figure(rng, kind):
    """A hole diameter as a data file gives it."""
    if kind == "huge":
        return "%.6g" % (rng.uniform(1, 10) * 10.0 ** rng.randint(30, 37))
    if kind == "tiny":
        return "%.6g" % (rng.uniform(1, 10) * 10.0 ** rng.randint(-9, -4))
    if kind == "inch":
        return "%.4f" % rng.choice([0.125, 0.1875, 0.25, 0.3125, 0.375, 0.4375, 0.5312, 0.6875, 0.8125])
    return "%.1f" % rng.uniform(2, 40)


def least_circle(data, spacing):
    """The native zolt-fit's least circle for `data` and `spacing`, as it
    prints it in JSON (every digit), or None."""
    scratch = os.path.join(ARGS.work, "least-%d" % os.getpid())
    make_folder(scratch, {"ZOLT.DAT": data})
    p = subprocess.run([ARGS.fit, "ZOLT.DAT", "--spacing", spacing, "-o", "-", "--format", "json"],
                       cwd=scratch, capture_output=True, timeout=RUN_TIMEOUT_S)
    shutil.rmtree(scratch)
    if p.returncode != 0:
        return None
    return json.loads(p.stdout)["min_bcd"]


def follow_up(rng, i, spacing):
    """A command of zolt-fit, zolt-draw or zolt-gcode on what zolt left."""
    which = i % 3
    if which == 0:
        out = rng.choice(["FIT.OUT", "FIT.JSON", "FIT.CSV"])
        args = ["ZOLT.DAT", "--spacing", spacing, "-o", out]
        if rng.random() < 0.5:
            args.append("--web")
        return ("zolt-fit", args, b"")
    if which == 1:
        args = ["ZOLT.OUT", "-o", rng.choice(["ZOLT.SVG", "ZOLT.DXF", "ZOLT.CSV"])]
        args += rng.choice([[], ["--units", "mm"], ["--start-angle", "%.3f" % rng.uniform(-360, 360)],
                            ["--centre", "%.2f,%.2f" % (rng.uniform(-50, 50), rng.uniform(-50, 50))]])
        return ("zolt-draw", args, b"")
    args = ["ZOLT.OUT", "-o", "ZOLT.NGC", "--units", rng.choice(["in", "mm"]), "--feed", "100",
            "--control", rng.choice(["linuxcnc", "fanuc", "grbl"])]
    args += rng.choice([["--depth", "0.5"], ["--through", "0.75"]])
    args += rng.choice([["--spindle", "1200"], ["--surface-speed", "30"], ["--spindle-by-hand"]])
    args += rng.choice([[], ["--start-angle", "%.3f" % rng.uniform(-360, 360)], ["--peck", "0.1"]])
    return ("zolt-gcode", args, b"")


def generated_case(rng, i):
    kinds = ["ordinary", "huge", "minimum", "many", "tiny", "inch"]
    kind = kinds[i % len(kinds)]
    hole = {"huge": "huge", "tiny": "tiny", "inch": "inch"}.get(kind, "mm")
    n = MAX_VALUES if kind == "many" and rng.random() < 0.3 else rng.randint(1, 40 if kind != "many" else MAX_VALUES)
    values = [figure(rng, hole) for _ in range(n)]
    data = ("RING %d, %s\nSTARTOFDATA\n" % (i, kind) + "\n".join(values) + "\nENDOFDATA\n").encode()
    spacing = {"huge": "%.6g" % (rng.uniform(1, 10) * 1e36), "tiny": "%.3g" % rng.uniform(1e-9, 1e-5)}.get(
        kind, rng.choice(["", "0.1", "1", "2.5", "%.4f" % rng.uniform(0, 5)]))
    diameter = ""
    if kind == "minimum":
        least = least_circle(data, spacing or "0.1")
        if least is not None:
            diameter = rng.choice(["%.16g" % least, "%.17g" % least, "%.15g" % least,
                                   "%.16g" % (least * (1 + 2e-16)), "%.16g" % (least * (1 - 2e-16))])
    elif rng.random() < 0.4:
        diameter = "%.6g" % (rng.uniform(0.5, 3) * max(float(v) for v in values) * n / 3)
    answers = ("%s\n%s\n" % (spacing, diameter)).encode()
    commands = [("zolt", [], answers), follow_up(rng, i, spacing or "0.1")]
    return ("run-%04d-%s" % (i, kind), {"ZOLT.DAT": data}, commands)


# ---------------------------------------------------------------- tests

def run_all(cases):
    with concurrent.futures.ThreadPoolExecutor(max_workers=ARGS.jobs) as pool:
        return list(zip(cases, pool.map(compare, cases)))


def report(test, outcomes, what):
    bad = [(c, f) for c, f in outcomes if f]
    for case, faults in bad[:SHOWN]:
        print(f"{case[0]}:", file=sys.stderr)
        for f in faults[:SHOWN]:
            print("  " + f, file=sys.stderr)
    test.assertEqual([c[0] for c, _ in bad], [], f"{len(bad)} of {len(outcomes)} {what} differ")


class Runs(unittest.TestCase):
    def test_golden_runs(self):
        """Every golden run gives the native bytes on the page."""
        start = time.monotonic()
        outcomes = run_all(golden_cases())
        print(f"{len(outcomes)} golden runs in {time.monotonic() - start:.1f} s", file=sys.stderr)
        report(self, outcomes, "golden runs")

    def test_generated_runs(self):
        """Generated runs at the edges give the native bytes on the page."""
        rng = random.Random(ARGS.seed)
        start = time.monotonic()
        cases = [generated_case(rng, i) for i in range(ARGS.runs)]
        outcomes = run_all(cases)
        commands = sum(len(c[2]) for c in cases)
        print(f"{len(outcomes)} generated runs ({commands} commands, seed {ARGS.seed}) "
              f"in {time.monotonic() - start:.1f} s", file=sys.stderr)
        report(self, outcomes, "generated runs")


def main():
    global ARGS
    p = argparse.ArgumentParser()
    for name in ("node", "runner", "page", "zolt", "fit", "draw", "gcode", "golden", "work"):
        p.add_argument("--" + name, required=True)
    p.add_argument("--runs", type=int, default=1000)
    p.add_argument("--seed", type=int, default=34034)
    p.add_argument("--jobs", type=int, default=int(os.environ.get("ZOLT_WEB_JOBS", "4")))
    ARGS, rest = p.parse_known_args()
    if not ARGS.node or not shutil.which(ARGS.node) and not os.path.exists(ARGS.node):
        print("these runs need node", file=sys.stderr)
        sys.exit(SKIPPED)
    for name in ("runner", "page", "zolt", "fit", "draw", "gcode", "golden", "work"):
        setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    shutil.rmtree(ARGS.work, ignore_errors=True)
    os.makedirs(ARGS.work)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
