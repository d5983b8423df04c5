# One part, eight equal holes equally spaced, drawn to ISO and to ASME:
# what each sheet says, by pdftotext from the PDF and by the elements of
# the SVG, against a table of expectations. The number forms (ISO without
# the zeros that end a figure, ASME inches without the zero before the
# point), the multiplicity (8× or 8X), THRU or the depth, EQ SP, the bolt
# circle boxed as basic, the feature control frame, the title block's
# fields, and the projection symbol (first angle, third angle).
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import consumer  # noqa: E402

SVG = "{http://www.w3.org/2000/svg}"
TITLE_FIELDS = ["--drawing-number", "D-1234", "--revision", "B", "--material", "AL 6061-T6",
                "--drawn-by", "JS", "--date", "2026-12-26"]

# (why, options, what pdftotext gives as whole lines, the SVG's callout
# texts, the title block's values by class, the table's row of hole 2,
# basic box, control frame, first angle)
SHEETS = [
    ("ISO: trailing zeros go, 8×, THRU from the thickness, a tolerance note",
     ["--units", "in", "--standard", "iso", "--thickness", "0.375", "--tolerance", "ISO 2768-m"] + TITLE_FIELDS,
     ["8\u00d7 \u00d80.5 THRU EQ SP", "\u00d81.551 BC", "2 0.5 0 0.7755 90 0.0936",
      "THICKNESS 0.375, ALL HOLES THRU", "GENERAL TOLERANCES ISO 2768-m",
      "HOLE TABLE X, Y FROM X0 Y0 AT THE BC CENTRE", "D-1234", "AL 6061-T6", "2026-12-26", "1/1"],
     ["8\u00d7 \u00d80.5 THRU EQ SP", "\u00d81.551 BC"],
     {"drawing-number": "D-1234", "revision": "B", "material": "AL 6061-T6", "drawn-by": "JS",
      "date": "2026-12-26", "sheet": "1/1", "thickness": "0.375"},
     ["2", "0.5", "0", "0.7755", "90", "0.0936"], False, False, True),
    ("ASME, inches: four places without the leading zero, 8X, the depth, the basic bolt circle, a position frame",
     ["--units", "in", "--depth", "0.25", "--position-tolerance", "0.005"] + TITLE_FIELDS,
     ["8X \u00d8.5000 \u21a7.2500 EQ SP", "\u00d8.0050 A B", "\u00d81.5510 BC", "2 .5000 .0000 .7755 90.0000 .0936",
      "DATUM A: THE FACE DRILLED FROM; DATUM B: THE STOCK \u00d8", "D-1234", "1/1"],
     ["8X \u00d8.5000 \u21a7.2500 EQ SP", "\u00d8.0050", "A", "B", "\u00d81.5510", "BC"],
     {"drawing-number": "D-1234", "revision": "B", "material": "AL 6061-T6", "drawn-by": "JS",
      "date": "2026-12-26", "sheet": "1/1"},
     ["2", ".5000", ".0000", ".7755", "90.0000", ".0936"], True, True, False),
    ("ISO with a position tolerance: the bolt circle a theoretically exact, boxed dimension",
     ["--units", "mm", "--position-tolerance", "0.05"],
     ["8\u00d7 \u00d80.5 EQ SP", "\u00d80.05 A B", "\u00d81.551 BC"],
     ["8\u00d7 \u00d80.5 EQ SP", "\u00d80.05", "A", "B", "\u00d81.551", "BC"],
     {"sheet": "1/1", "drawing-number": None, "date": None},
     ["2", "0.5", "0", "0.7755", "90", "0.0936"], True, True, True),
]


def by_class(root, cls):
    return [e for e in root.iter() if cls in (e.get("class") or "").split()]


def num(e, name):
    return float(e.get(name))


class StandardsTest(consumer.DrawTest):

    def svg(self, report_text, *options):
        self.draw(report_text, "sheet.svg", *options)
        return ET.parse(self.path("sheet.svg")).getroot()

    def pdf_lines(self, report_text, *options):
        """pdftotext's lines of the PDF, or None where there is no PDF."""
        if shutil.which("pdftotext") is None:
            return None
        with open(self.path("ZOLT.OUT"), "w") as f:
            f.write(report_text)
        run = subprocess.run([self.zolt_draw, "ZOLT.OUT", "-o", "sheet.pdf", *options], cwd=self.dir,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
        if "built without cairo" in run.stderr:
            return None
        self.assertEqual(run.returncode, 0, run.stderr)
        text = subprocess.run(["pdftotext", "-raw", "sheet.pdf", "-"], cwd=self.dir, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60, check=True).stdout.decode("utf-8")
        return text.split("\n")

    def check_box_round(self, lines, text, why):
        """The four lines of a box stand about the text's start, its length
        and its capitals."""
        xs = [num(l, k) for l in lines for k in ("x1", "x2")]
        ys = [num(l, k) for l in lines for k in ("y1", "y2")]
        x, y, size = num(text, "x"), num(text, "y"), num(text, "font-size")
        self.assertLess(min(xs), x, why)
        self.assertGreater(max(xs), x + num(text, "textLength"), why)
        self.assertLess(min(ys), y - 0.688 * size, why)
        self.assertGreater(max(ys), y, why)

    def check_projection(self, root, first_angle, why):
        # the cone's outline in the thin pen, the centre lines in the fine
        cone = [e for e in by_class(root, "projection") if e.tag == SVG + "line" and e.get("stroke-width") == "0.25"]
        circles = [e for e in by_class(root, "projection") if e.tag == SVG + "circle"]
        self.assertEqual(len(cone), 4, why)
        self.assertEqual(len(circles), 2, why)
        radii = sorted(num(c, "r") for c in circles)
        self.assertAlmostEqual(radii[1], 2 * radii[0], 6, why + ": the circles' diameters h and 2h")
        self.assertEqual(circles[0].get("cx"), circles[1].get("cx"), why)
        xs = [num(l, k) for l in cone for k in ("x1", "x2")]
        cx = num(circles[0], "cx")
        if first_angle:
            self.assertGreater(cx - radii[1], max(xs), why + ": first angle, the end view right of the side view")
        else:
            self.assertLess(cx + radii[1], min(xs), why + ": third angle, the end view left of the side view")
        # the cone's ends: h high at the small end, 2h at the large
        ends = sorted(abs(num(l, "y2") - num(l, "y1")) for l in cone if l.get("x1") == l.get("x2"))
        self.assertEqual(len(ends), 2, why)
        self.assertAlmostEqual(ends[1], 2 * ends[0], 6, why)
        self.assertAlmostEqual(ends[1], 2 * radii[1], 6, why + ": the large end as high as the large circle")

    def test_sheets(self):
        report = consumer.golden_report(self.source_dir, "eight_holes")
        for why, options, pdf_want, callouts, fields, row2, basic, frame, first_angle in SHEETS:
            with self.subTest(why):
                lines = self.pdf_lines(report, *options)
                if lines is not None:
                    for want in pdf_want:
                        self.assertIn(want, lines, why + ": pdftotext")
                root = self.svg(report, *options)
                self.assertEqual([e.text for e in by_class(root, "callout")], callouts, why)
                for cls, value in fields.items():
                    got = [e.text for e in by_class(root, cls)]
                    self.assertEqual(got, [] if value is None else [value], why + ": " + cls)
                cells = [e.text for e in by_class(root, "cell")]
                self.assertEqual(cells[2 * 6:3 * 6], row2, why + ": hole 2")
                boxes = by_class(root, "basic")
                self.assertEqual(len(boxes), 4 if basic else 0, why + ": the basic box")
                if basic:
                    boxed = [e for e in by_class(root, "callout") if e.text.endswith("1.551") or e.text.endswith("1.5510")]
                    self.check_box_round(boxes, boxed[0], why)
                self.assertEqual(len(by_class(root, "control-frame")), 16 if frame else 0, why + ": four cells")
                self.assertEqual(len(by_class(root, "position-symbol")), 3 if frame else 0, why + ": circle and cross")
                self.check_projection(root, first_angle, why)

    def test_origin_marked(self):
        # the work origin is marked where X and Y are from; the table's
        # note says where that is
        report = consumer.golden_report(self.source_dir, "eight_holes")
        rows = [
            ([], "AT THE BC CENTRE", 0.0, 0.0, "the bolt circle's centre is the origin"),
            (["--centre", "1,0.5"], None, -1.0, 0.5, "the origin off the centre, within reach of the part"),
            (["--centre", "120,80"], "OFF THE SHEET", None, None, "far off: not drawn, and so said"),
        ]
        for options, said, dx, dy, why in rows:
            with self.subTest(why):
                sheet = self.sheet(report, "--units", "in", *options)
                notes = [e.text for e in by_class(sheet.root, "note")]
                want = "HOLE TABLE X, Y FROM X0 Y0" + ("" if said is None else (" " if said[0] == "A" else ", ") + said)
                self.assertIn(want, notes, why)
                marks = [e for e in by_class(sheet.root, "origin") if e.tag == SVG + "circle"]
                if dx is None:
                    self.assertEqual(marks, [], why)
                    continue
                self.assertEqual(len(marks), 1, why)
                self.assertAlmostEqual(num(marks[0], "cx") - sheet.centre[0], dx * sheet.mm_per_unit, 2, why)
                self.assertAlmostEqual(num(marks[0], "cy") - sheet.centre[1], dy * sheet.mm_per_unit, 2, why)

    def test_csv_names_its_unit(self):
        report = consumer.golden_report(self.source_dir, "eight_holes")
        for options, header in (([], "n,diameter,x,y,angle_deg"), (["--units", "mm"], "n,diameter_mm,x_mm,y_mm,angle_deg"),
                                (["--units", "in"], "n,diameter_in,x_in,y_in,angle_deg")):
            with self.subTest(header):
                self.draw(report, "holes.csv", *options)
                with open(self.path("holes.csv"), newline="") as f:
                    self.assertEqual(f.readline(), header + "\r\n")


if __name__ == "__main__":
    consumer.main()
