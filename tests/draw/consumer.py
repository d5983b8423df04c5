# What the checks of zolt-draw's output by the programs that read it share:
# the reports to draw, a run of the built zolt-draw, and a skip when a
# reader is not installed.
import math
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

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


MM_PER_IN = 25.4
SVG_NS = {"s": "http://www.w3.org/2000/svg"}


def fixed4(v):
    """A figure as the report writes it, without its sign when positive."""
    return "%.4f" % v


def drawn(v, standard, length=True):
    """A figure of the report as a sheet of standard "iso" or "asme-in"
    shows it: ISO (and the angles everywhere) the report's four decimals
    less the zeros that end them, "0" for a zero; ASME in inches the four
    decimals less the zero before the point, no sign on a zero."""
    text = fixed4(v)
    if standard == "iso":
        text = text.rstrip("0").rstrip(".")
        return "0" if text == "-0" else text
    if not length:
        return text
    if text == "-0.0000":
        text = "0.0000"
    return text.replace("0.", ".", 1) if text.lstrip("-").startswith("0.") else text


def web_after(report, i):
    """The straight web from hole i to the next around the ring, from the
    report's figures: the distance between the centres less both radii."""
    j = (i + 1) % len(report.holes)
    (di, xi, yi, _), (dj, xj, yj, _) = report.holes[i], report.holes[j]
    return math.hypot(xj - xi, yj - yi) - (di + dj) / 2


class Sheet:
    """What a sheet says of itself in its SVG: where the bolt circle's
    centre stands on the paper, the scale its title block states, the paper
    size, the scale bar's box; and the paper millimetres a unit of the
    report takes at that scale."""

    def __init__(self, svg_text, units):
        root = ET.fromstring(svg_text)
        view = [float(v) for v in root.get("viewBox").split()]
        self.paper_mm = (view[2], view[3])
        self.root = root
        by_class = {}
        for e in root.iter():
            for c in (e.get("class") or "").split():
                by_class.setdefault(c, []).append(e)
        self.by_class = by_class
        bolt = by_class["bolt-circle"][0]
        self.centre = (float(bolt.get("cx")), float(bolt.get("cy")))
        self.scale = by_class["scale"][0].text
        points = [tuple(float(v) for v in p.split(",")) for p in by_class["bar"][0].get("points").split()]
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.bar = (min(xs), min(ys), max(xs), max(ys))
        # the millimetres of paper per unit of the report, from the words
        if self.scale.endswith(" mm/unit"):
            self.mm_per_unit = float(self.scale.split()[0])
        else:
            up, down = (float(v) for v in self.scale.split(":"))
            self.mm_per_unit = (MM_PER_IN if units == "in" else 1.0) * up / down

    def place(self, x, y, turn_deg=0.0):
        """Paper millimetres of the report's point (x, y), the ring turned
        by turn_deg about its centre; y up in the report, down on paper."""
        c, s = math.cos(math.radians(turn_deg)), math.sin(math.radians(turn_deg))
        wx, wy = x * c - y * s, x * s + y * c
        return self.centre[0] + wx * self.mm_per_unit, self.centre[1] - wy * self.mm_per_unit


def golden_report(source_dir, case):
    """The report zolt wrote in the golden whole run case."""
    with open(os.path.join(source_dir, "tests", "golden", case, "after", "ZOLT.OUT")) as f:
        return f.read()


# What zolt-draw says on standard error when no --units is given.
NO_UNIT = "zolt-draw: warning: no --units given: the drawing states no unit (--units in or mm)\n"


# Holes 0 and 1 of 40 on a circle of 100, 45 degrees apart: their centres
# lie 100 sin 22.5 = 38.2683 apart, so they overlap by 40 - 38.2683 = 1.7317;
# hole 2, of 10 at 180 degrees, is clear of both.
TWO_OF_THREE_OVERLAP = (
    "Bolt circle diameter = 100.0000\n"
    "Hole-to-hole spacing = 73.9464\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 40.0000, +50.0000, +0.0000, 0.0000\n"
    " 1, 40.0000, +35.3553, +35.3553, 45.0000\n"
    " 2, 10.0000, -50.0000, +0.0000, 180.0000\n"
    "\n"
    "Theoretical minimum stock diameter = 140.0000\n"
    "Recommended stock diameter = 287.8928\n")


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

    def sheet(self, report_text, *options):
        """Draws report_text as an SVG with options and returns its Sheet."""
        self.draw(report_text, "sheet.svg", *options)
        units = options[options.index("--units") + 1] if "--units" in options else None
        with open(self.path("sheet.svg")) as f:
            return Sheet(f.read(), units)


def main():
    """Runs the tests of the calling script: argv holds zolt-draw and the
    source folder."""
    if len(sys.argv) != 3:
        print("usage: " + sys.argv[0] + " ZOLT_DRAW SOURCE_DIR", file=sys.stderr)
        sys.exit(2)
    DrawTest.zolt_draw = os.path.abspath(sys.argv[1])
    DrawTest.source_dir = sys.argv[2]
    unittest.main(module="__main__", argv=sys.argv[:1], verbosity=2)
