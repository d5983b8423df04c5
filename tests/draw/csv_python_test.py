# zolt-draw's CSV as Python's csv module reads it (RFC 4180): a header row,
# then one record per hole whose values are the report's, in the report's
# own digits or, in a work frame, turned and moved as the frame says.
import csv
import io
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import consumer  # noqa: E402

HEADER = ["n", "diameter", "x", "y", "angle_deg"]
REPORT_TOLERANCE = 0.00005 + 1e-9   # a coordinate turned or moved is written with 4 decimals


class CsvTest(consumer.DrawTest):

    def records(self, report_text, *options):
        self.draw(report_text, "holes.csv", *options)
        with open(self.path("holes.csv"), "rb") as f:
            data = f.read()
        self.assertTrue(data.endswith(b"\r\n"), "records end in CR LF")
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""), "and only there")
        return list(csv.reader(io.StringIO(data.decode("ascii"), newline="")))

    def test_the_reports_values(self):
        for case in ("sample_defaults", "exactly_100_values", "big_hole_overlaps_neighbours",
                     "single_hole_zero_spacing"):
            with self.subTest(case):
                report = consumer.Report(consumer.golden_report(self.source_dir, case))
                rows = self.records(report.text)
                self.assertEqual(rows[0], HEADER)
                self.assertEqual(len(rows) - 1, len(report.holes), "as many records as holes")
                for i, (row, (d, x, y, a)) in enumerate(zip(rows[1:], report.holes)):
                    self.assertEqual(row, [str(i), consumer.fixed4(d), consumer.fixed4(x), consumer.fixed4(y),
                                           consumer.fixed4(a)], "hole %d, digit for digit" % i)
                    self.assertEqual([float(v) for v in row[1:]], [d, x, y, a], "hole %d, as numbers" % i)

    def test_work_coordinates(self):
        # turned by 30 degrees and moved to (100, -25.5): each hole as the
        # frame puts it, its angle 30 more, from 0 up to 360
        report = consumer.Report(consumer.golden_report(self.source_dir, "sample_defaults"))
        rows = self.records(report.text, "--start-angle", "30", "--centre", "100,-25.5")
        c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
        for i, (row, (d, x, y, a)) in enumerate(zip(rows[1:], report.holes)):
            self.assertEqual(float(row[1]), d)
            self.assertAlmostEqual(float(row[2]), x * c - y * s + 100, delta=REPORT_TOLERANCE, msg="hole %d" % i)
            self.assertAlmostEqual(float(row[3]), x * s + y * c - 25.5, delta=REPORT_TOLERANCE, msg="hole %d" % i)
            self.assertAlmostEqual(float(row[4]), (a + 30) % 360, delta=REPORT_TOLERANCE, msg="hole %d" % i)


if __name__ == "__main__":
    consumer.main()
