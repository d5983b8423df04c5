# What the checks of zolt-draw's output by the programs that read it share:
# the reports to draw, a run of the built zolt-draw, and a skip when a
# reader is not installed.
import os
import subprocess
import sys
import tempfile
import unittest

SKIP = 77   # ctest's SKIP_RETURN_CODE for these scripts


def skip(why):
    """Ends the script as skipped: a reader it needs is not on this machine."""
    print("skipped: " + why + " (scripts/test installs it)")
    sys.exit(SKIP)


class Report:
    """A report's figures, read from its text the way a person reads them."""

    def __init__(self, text):
        self.text = text
        lines = text.split("\n")
        self.bcd = float(lines[0].split(" = ")[1])
        self.spacing = float(lines[1].split(" = ")[1])
        self.holes = []         # (d, x, y, angle) per hole
        for line in lines[5:]:
            if line == "":
                break
            _, d, x, y, a = line.split(", ")
            self.holes.append((float(d), float(x), float(y), float(a)))
        self.min_stock = float(lines[-3].split(" = ")[1])
        self.rec_stock = float(lines[-2].split(" = ")[1])


def golden_report(source_dir, case):
    """The report zolt wrote in the golden whole run case."""
    with open(os.path.join(source_dir, "tests", "golden", case, "after", "ZOLT.OUT")) as f:
        return f.read()


# Holes 0 and 1 of 40 on a circle of 100, 45 degrees apart: their centres
# lie 100 sin 22.5 = 38.2683 apart, so they overlap by 40 - 38.2683 = 1.7317;
# hole 2, of 10 at 180 degrees, is clear of both.
TWO_OF_THREE_OVERLAP = (
    "Bolt circle diameter = 100.0000\n"
    "Hole-to-hole spacing = 20.0000\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 40.0000, +50.0000, +0.0000, 0.0000\n"
    " 1, 40.0000, +35.3553, +35.3553, 45.0000\n"
    " 2, 10.0000, -50.0000, +0.0000, 180.0000\n"
    "\n"
    "Theoretical minimum stock diameter = 140.0000\n"
    "Recommended stock diameter = 180.0000\n")


class DrawTest(unittest.TestCase):
    """Each test gets a fresh folder; draw() runs zolt-draw there."""

    zolt_draw = None        # set by main()
    source_dir = None

    def setUp(self):
        self._dir = tempfile.TemporaryDirectory(prefix="zolt-draw-")
        self.dir = self._dir.name

    def tearDown(self):
        self._dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def draw(self, report_text, output, *options):
        """Writes report_text as ZOLT.OUT, draws it to output with options;
        returns zolt-draw's standard error. Fails unless it exits 0."""
        with open(self.path("ZOLT.OUT"), "w") as f:
            f.write(report_text)
        run = subprocess.run([self.zolt_draw, "ZOLT.OUT", "-o", output, *options], cwd=self.dir,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run.stderr


def main():
    """Runs the tests of the calling script: argv holds zolt-draw and the
    source folder."""
    if len(sys.argv) != 3:
        print("usage: " + sys.argv[0] + " ZOLT_DRAW SOURCE_DIR", file=sys.stderr)
        sys.exit(2)
    DrawTest.zolt_draw = os.path.abspath(sys.argv[1])
    DrawTest.source_dir = sys.argv[2]
    unittest.main(module="__main__", argv=sys.argv[:1], verbosity=2)
