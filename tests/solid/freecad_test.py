# zolt-solid's STEP file as the CAD program users open it in sees it:
# FreeCAD (Debian's freecad-python3), headless through freecadcmd, reads it
# with the small script freecad_read.py shipped beside this one. The shape
# is valid, one solid of the volume the report's figures give, with a
# cylindrical face for the outside, the bore and every hole at its centre.
# Reports come from zolt-fit, run on a data file the test writes.
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "draw"))
import consumer  # noqa: E402

FREECADCMD = shutil.which("freecadcmd")
if FREECADCMD is None:
    consumer.skip("freecadcmd, from Debian's freecad-python3, is not installed")

MM_PER_IN = 25.4
VOLUME_REL = 1e-9
AXIS_TOL = 1e-9


class FreecadTest(unittest.TestCase):
    zolt_fit = None
    zolt_solid = None

    def setUp(self):
        self._dir = tempfile.TemporaryDirectory(prefix="zolt-solid-")
        self.dir = self._dir.name

    def tearDown(self):
        self._dir.cleanup()

    def run_in(self, *args):
        run = subprocess.run(list(args), cwd=self.dir, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run

    def solid_read(self, diameters, spacing, *options):
        """Lays out diameters with zolt-fit, makes the solid with options,
        and returns the report and what FreeCAD read."""
        with open(os.path.join(self.dir, "ZOLT.DAT"), "w") as f:
            f.write("A flange\nSTARTOFDATA\n" + "".join("%g\n" % d for d in diameters))
        self.run_in(self.zolt_fit, "--spacing", str(spacing))
        with open(os.path.join(self.dir, "ZOLT.OUT")) as f:
            report = consumer.Report(f.read())
        self.run_in(self.zolt_solid, "-o", "part.step", *options)
        # FreeCAD's own HOME: its settings are written there
        env = dict(os.environ, HOME=self.dir)
        run = subprocess.run([FREECADCMD, os.path.join(HERE, "freecad_read.py")], cwd=self.dir,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=300, env=env)
        lines = [line for line in run.stdout.splitlines() if line.startswith("ZOLT ")]
        self.assertEqual(len(lines), 1, run.stdout + run.stderr)
        return report, json.loads(lines[0][len("ZOLT "):])

    def has_cylinder(self, got, r, x, y, per_unit):
        for c in got["cylinders"]:
            if abs(abs(c[5]) - 1) > AXIS_TOL:
                continue
            if (abs(c[0] / per_unit - r) <= AXIS_TOL and abs(c[1] / per_unit - x) <= AXIS_TOL
                    and abs(c[2] / per_unit - y) <= AXIS_TOL):
                return True
        return False

    def test_valid_solid_of_the_reports_volume(self):
        rows = [
            # diameters, spacing, options, unit, stock (None: recommended), bore, thickness, why
            ([0.5312, 0.5312, 0.25, 0.5312, 0.5312, 0.375, 0.5312, 0.6875], 0.1, ["--units", "in"], "in", None,
             None, 0.5, "the sample in inches"),
            ([11] * 12, 8, ["--units", "mm", "--bore", "40"], "mm", None, 40.0, 10.0, "12 equal holes and a bore"),
            ([11, 6.6, 9, 6.6], 6, ["--units", "mm", "--stock", "90"], "mm", 90.0, None, 12.0, "mixed mm sizes"),
        ]
        for diameters, spacing, options, unit, stock, bore, thickness, why in rows:
            report, got = self.solid_read(diameters, spacing, "--thickness", str(thickness), *options)
            per_unit = MM_PER_IN if unit == "in" else 1.0
            self.assertTrue(got["valid"], why)
            self.assertEqual(got["solids"], 1, why)
            outside = stock if stock is not None else report.rec_stock
            area = outside ** 2 - (bore or 0.0) ** 2 - sum(d * d for d, _, _, _ in report.holes)
            want = math.pi / 4 * area * thickness
            volume = got["volume"] / per_unit ** 3
            self.assertLessEqual(abs(volume - want), VOLUME_REL * want, "%s: %r for %r" % (why, volume, want))
            self.assertTrue(self.has_cylinder(got, outside / 2, 0, 0, per_unit), why + ": the outside")
            if bore is not None:
                self.assertTrue(self.has_cylinder(got, bore / 2, 0, 0, per_unit), why + ": the bore")
            for i, (d, x, y, _) in enumerate(report.holes):
                self.assertTrue(self.has_cylinder(got, d / 2, x, y, per_unit), "%s: hole %d" % (why, i))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: " + sys.argv[0] + " ZOLT_FIT ZOLT_SOLID", file=sys.stderr)
        sys.exit(2)
    FreecadTest.zolt_fit = os.path.abspath(sys.argv[1])
    FreecadTest.zolt_solid = os.path.abspath(sys.argv[2])
    unittest.main(module="__main__", argv=sys.argv[:1], verbosity=2)
