# zolt-draw's DXF as a CAD library reads it: ezdxf (Debian's python3-ezdxf)
# opens and audits each file, and every layer, entity, text and coordinate
# checked here is what ezdxf read.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import consumer  # noqa: E402

try:
    import ezdxf
    from ezdxf import bbox
except ImportError:
    consumer.skip("ezdxf, from Debian's python3-ezdxf, is not installed")

REPORT_TOLERANCE = 0.00005 + 1e-9   # a coordinate turned or moved is written with 4 decimals
ON_CIRCLE_TOLERANCE = 0.0002        # the report's own rounding, both coordinates


class DxfTest(consumer.DrawTest):

    def read(self, report_text, *options):
        """Draws report_text as a DXF with options and reads it with ezdxf,
        which must find nothing to fix. Returns the document and stderr."""
        err = self.draw(report_text, "part.dxf", *options)
        doc = ezdxf.readfile(self.path("part.dxf"))
        auditor = doc.audit()
        self.assertFalse(auditor.has_errors, [str(e.message) for e in auditor.errors])
        self.assertFalse(auditor.has_fixes, [str(e.message) for e in auditor.fixes])
        return doc, err

    def on(self, doc, query):
        return list(doc.modelspace().query(query))

    def check_holes_at(self, doc, report, place, exact):
        """Checks each hole's circle, number and centre mark against its
        work point place(x, y): equal, or within the 4 decimals when not
        exact."""
        circles = [c for c in self.on(doc, "CIRCLE") if c.dxf.layer in ("HOLES", "OVERLAP")]
        numbers = self.on(doc, "TEXT[layer=='NUMBERS']")
        marks = self.on(doc, "LINE[layer=='CENTER']")
        self.assertEqual(len(circles), len(report.holes))
        self.assertEqual([t.dxf.text for t in numbers], [str(i) for i in range(len(report.holes))])
        self.assertEqual(len(marks), 2 * len(report.holes) + 2, "two per hole, two centre lines")
        for i, (d, x, y, _) in enumerate(report.holes):
            wx, wy = place(x, y)
            c = circles[i]
            if exact:
                self.assertEqual((c.dxf.center.x, c.dxf.center.y), (wx, wy), "hole %d" % i)
            else:
                self.assertAlmostEqual(c.dxf.center.x, wx, delta=REPORT_TOLERANCE, msg="hole %d" % i)
                self.assertAlmostEqual(c.dxf.center.y, wy, delta=REPORT_TOLERANCE, msg="hole %d" % i)
            self.assertEqual(c.dxf.radius, d / 2, "hole %d" % i)
            # the two arms of the mark cross at the hole's centre, along x and y
            along_x, along_y = marks[2 * i], marks[2 * i + 1]
            self.assertEqual(along_x.dxf.start.y, c.dxf.center.y)
            self.assertEqual(along_x.dxf.end.y, c.dxf.center.y)
            self.assertAlmostEqual((along_x.dxf.start.x + along_x.dxf.end.x) / 2, c.dxf.center.x, delta=1e-4)
            self.assertEqual(along_y.dxf.start.x, c.dxf.center.x)
            self.assertEqual(along_y.dxf.end.x, c.dxf.center.x)
            self.assertAlmostEqual((along_y.dxf.start.y + along_y.dxf.end.y) / 2, c.dxf.center.y, delta=1e-4)
            self.assertGreater(along_x.dxf.end.x - along_x.dxf.start.x, d, "the arms reach beyond the hole")
            self.assertGreater(along_y.dxf.end.y - along_y.dxf.start.y, d)
            # the number stands centred beyond the hole's edge, away from the centre
            t = numbers[i]
            self.assertEqual(t.dxf.halign, 1)
            self.assertEqual(t.dxf.valign, 2)
            tx, ty = t.dxf.align_point.x, t.dxf.align_point.y
            self.assertGreater(math.hypot(tx - c.dxf.center.x, ty - c.dxf.center.y), d / 2)
            cx, cy = place(0.0, 0.0)
            self.assertGreater(math.hypot(tx - cx, ty - cy), math.hypot(c.dxf.center.x - cx, c.dxf.center.y - cy))
            self.assertGreater(t.dxf.height, 0.0)

    def check_ring_about(self, doc, report, cx, cy):
        """Checks the bolt circle and stock circles about (cx, cy), the
        centre lines through it, every hole on the bolt circle, and the
        header's extents around all of it."""
        circles = self.on(doc, "CIRCLE")
        ring = {c.dxf.layer + "/" + c.dxf.linetype: c for c in circles if c.dxf.layer in ("CENTER", "STOCK")}
        want = {"CENTER/BYLAYER": report.bcd, "STOCK/BYLAYER": report.rec_stock, "STOCK/PHANTOM": report.min_stock}
        self.assertEqual(sorted(ring), sorted(want))
        for key, diameter in want.items():
            self.assertAlmostEqual(ring[key].dxf.center.x, cx, delta=REPORT_TOLERANCE, msg=key)
            self.assertAlmostEqual(ring[key].dxf.center.y, cy, delta=REPORT_TOLERANCE, msg=key)
            self.assertEqual(ring[key].dxf.radius, diameter / 2, key)
        for c in circles:
            if c.dxf.layer in ("HOLES", "OVERLAP"):
                self.assertAlmostEqual(math.hypot(c.dxf.center.x - cx, c.dxf.center.y - cy), report.bcd / 2,
                                       delta=ON_CIRCLE_TOLERANCE)
        axes = self.on(doc, "LINE[layer=='CENTER' & linetype=='CENTER']")
        self.assertEqual(len(axes), 2)
        self.assertEqual((axes[0].dxf.start.y, axes[0].dxf.end.y), (cy, cy))
        self.assertEqual((axes[1].dxf.start.x, axes[1].dxf.end.x), (cx, cx))
        drawn = bbox.extents(doc.modelspace())
        lo, hi = doc.header["$EXTMIN"], doc.header["$EXTMAX"]
        self.assertTrue(lo[0] <= drawn.extmin.x + 1e-4 and lo[1] <= drawn.extmin.y + 1e-4, (lo, drawn.extmin))
        self.assertTrue(hi[0] >= drawn.extmax.x - 1e-4 and hi[1] >= drawn.extmax.y - 1e-4, (hi, drawn.extmax))

    def test_layers_and_version(self):
        doc, err = self.read(consumer.golden_report(self.source_dir, "sample_defaults"), "--units", "in")
        self.assertEqual(err, "")
        self.assertEqual(doc.dxfversion, "AC1009", "release 12")
        layers = {layer.dxf.name: layer for layer in doc.layers}
        for name in ("HOLES", "OVERLAP", "NUMBERS", "CENTER", "STOCK", "TITLE", "TABLE"):
            self.assertIn(name, layers)
        self.assertEqual(layers["OVERLAP"].color, 1, "red")
        self.assertNotEqual(layers["HOLES"].color, 1)
        self.assertNotEqual(layers["CENTER"].color, 1, "red means overlap only")
        self.assertEqual(layers["CENTER"].dxf.linetype, "CENTER")
        self.assertIn("PHANTOM", doc.linetypes)

    def test_report_frame_keeps_every_digit(self):
        # without --centre and --start-angle the DXF holds the report's own
        # figures: the same decimal text, so the same double
        report = consumer.Report(consumer.golden_report(self.source_dir, "sample_defaults"))
        doc, _ = self.read(report.text)
        self.check_holes_at(doc, report, lambda x, y: (x, y), exact=True)
        self.check_ring_about(doc, report, 0.0, 0.0)
        self.assertEqual(self.on(doc, "*[layer=='OVERLAP']"), [], "no hole of the sample overlaps")

    def test_overlapping_holes_on_their_own_layer(self):
        report = consumer.Report(consumer.TWO_OF_THREE_OVERLAP)
        doc, err = self.read(report.text, "--units", "mm")
        self.assertEqual(err, "zolt-draw: warning: holes 0 and 1 overlap by 1.7317\n")
        layers = [c.dxf.layer for c in self.on(doc, "CIRCLE") if c.dxf.layer in ("HOLES", "OVERLAP")]
        self.assertEqual(layers, ["OVERLAP", "OVERLAP", "HOLES"])
        self.check_holes_at(doc, report, lambda x, y: (x, y), exact=True)

    def test_work_coordinates(self):
        # hole 0 of the sample stands on the x axis: turned by A it stands at
        # angle A, and every hole keeps its distance from the centre
        report = consumer.Report(consumer.golden_report(self.source_dir, "sample_defaults"))
        rows = [
            # options, centre, turn in degrees, exact, why
            (["--start-angle", "90"], (0.0, 0.0), 90, True, "a quarter turn: (x, y) to (-y, x), digit for digit"),
            (["--start-angle", "30"], (0.0, 0.0), 30, False, "30 degrees"),
            (["--centre", "100,-25.5"], (100.0, -25.5), 0, False, "an offset centre"),
            (["--centre=100,-25.5", "--start-angle=30"], (100.0, -25.5), 30, False, "both, in the = form"),
            (["--start-angle", "-330", "--centre", "1e2,-2.55e1"], (100.0, -25.5), 30, False,
             "-330 degrees turns as 30 does; an exponent in the centre"),
        ]
        for options, (cx, cy), turn, exact, why in rows:
            with self.subTest(why):
                doc, _ = self.read(report.text, *options)
                c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
                if turn == 90:
                    c, s = 0.0, 1.0

                def place(x, y):
                    return (x * c - y * s) + cx, (x * s + y * c) + cy
                self.check_holes_at(doc, report, place, exact)
                self.check_ring_about(doc, report, cx, cy)
                first = [e for e in self.on(doc, "CIRCLE") if e.dxf.layer == "HOLES"][0]
                angle = math.degrees(math.atan2(first.dxf.center.y - cy, first.dxf.center.x - cx))
                # 4 decimals at the bolt circle's radius
                self.assertAlmostEqual(angle, turn, delta=math.degrees(2 * REPORT_TOLERANCE / (report.bcd / 2)))
        # the quarter turn, digit for digit: hole 1 at (+0.5205, +0.5708) goes to (-0.5708, +0.5205)
        doc, _ = self.read(report.text, "--start-angle", "90")
        hole = [e for e in self.on(doc, "CIRCLE") if e.dxf.layer == "HOLES"][1]
        self.assertEqual((hole.dxf.center.x, hole.dxf.center.y), (-0.5708, 0.5205))


    def table_rows(self, doc):
        """The TABLE layer's texts as ezdxf reads them, in rows of six:
        the headings of each column, then its holes."""
        texts = [t.plain_text() for t in self.on(doc, "TEXT[layer=='TABLE']")]
        self.assertEqual(len(texts) % 6, 0)
        return [texts[k:k + 6] for k in range(0, len(texts), 6)]

    def test_table_title_and_unit(self):
        # the table in the report's own digits as the sheet's standard
        # writes them (ASME for inches, else ISO), each hole's web worked out
        # here from the report's figures; the unit in $INSUNITS (1 inches, 4
        # millimetres) where it is known, and in the title's TEXT either way
        report = consumer.Report(consumer.golden_report(self.source_dir, "sample_defaults"))
        rows = [
            ([], None, "UNIT: OF THE DATA FILE", "", "iso", "no unit"),
            (["--units", "in"], 1, "UNIT: INCH", " in", "asme-in", "inches"),
            (["--units", "mm", "--title", "FLANGE 12"], 4, "UNIT: MM", " mm", "iso", "millimetres"),
        ]
        for options, insunits, unit_text, suffix, standard, why in rows:
            with self.subTest(why):
                doc, _ = self.read(report.text, *options)
                self.assertEqual(doc.header.get("$INSUNITS"), insunits)
                if insunits is not None:
                    self.assertEqual(doc.units, insunits)
                title = [t.plain_text() for t in self.on(doc, "TEXT[layer=='TITLE']")]
                self.assertEqual(title[1], unit_text)
                self.assertEqual(title[0], "FLANGE 12" if "--title" in options else "BOLT CIRCLE LAYOUT")
                table = self.table_rows(doc)
                self.assertEqual(table[0], ["N", "\u00d8" + suffix, "X" + suffix, "Y" + suffix, "ANGLE \u00b0",
                                            "WEB" + suffix])
                self.assertEqual(len(table), 1 + len(report.holes))
                for i, (d, x, y, a) in enumerate(report.holes):
                    want = [str(i)] + [consumer.drawn(v, standard) for v in (d, x, y)] + [
                        consumer.drawn(a, standard, length=False),
                        consumer.drawn(consumer.web_after(report, i), standard)]
                    self.assertEqual(table[1 + i], want, "hole %d" % i)

    def test_hundred_holes_in_two_columns(self):
        report = consumer.Report(consumer.golden_report(self.source_dir, "exactly_100_values"))
        doc, _ = self.read(report.text, "--units", "mm")
        table = self.table_rows(doc)
        self.assertEqual(len(table), 100 + 2, "two columns of 50 under their headings")
        cells = [row for row in table if row[0] != "N"]
        self.assertEqual([row[0] for row in cells], [str(i) for i in range(100)])
        numbers = self.on(doc, "TEXT[layer=='NUMBERS']")
        self.assertEqual(sorted(int(t.dxf.text) for t in numbers), list(range(100)))


if __name__ == "__main__":
    consumer.main()
