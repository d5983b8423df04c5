# zolt-draw --cut as cutting software reads it: the DXF through ezdxf
# (Debian's python3-ezdxf), which must find nothing to fix, holds the
# outlines alone, every one a CIRCLE on layer CUT, holes first, the bore,
# the outside last, at their exact size and place; the SVG, read as XML,
# is as wide and high as the part in its unit, and draws strokes alone.
import math
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import consumer  # noqa: E402

try:
    import ezdxf
except ImportError:
    consumer.skip("ezdxf, from Debian's python3-ezdxf, is not installed")

INSUNITS = {"in": 1, "mm": 4}
REPORT_TOLERANCE = 0.00005 + 1e-9   # a coordinate turned or moved is written with 4 decimals


class CutTest(consumer.DrawTest):

    def read(self, report_text, *options):
        self.draw(report_text, "part.dxf", "--cut", *options)
        doc = ezdxf.readfile(self.path("part.dxf"))
        auditor = doc.audit()
        self.assertFalse(auditor.has_errors, [str(e.message) for e in auditor.errors])
        self.assertFalse(auditor.has_fixes, [str(e.message) for e in auditor.fixes])
        return doc

    def test_outlines_alone_in_cutting_order(self):
        sample = consumer.golden_report(self.source_dir, "sample_defaults")
        rows = [
            # report, options, unit, stock (None: the recommended), bore, why
            (sample, ["--units", "in"], "in", None, None, "the sample, its recommended stock"),
            (sample, ["--units", "in", "--stock", "2.5", "--bore", "0.5"], "in", 2.5, 0.5, "a stock and a bore"),
            (consumer.TWO_OF_THREE_OVERLAP, ["--units", "mm"], "mm", None, None, "overlapping holes, in mm"),
        ]
        for text, options, unit, stock, bore, why in rows:
            report = consumer.Report(text)
            doc = self.read(text, *options)
            self.assertEqual(doc.header["$INSUNITS"], INSUNITS[unit], why)
            entities = list(doc.modelspace())
            self.assertEqual(len(entities), len(report.holes) + 1 + (bore is not None), why)
            self.assertEqual({e.dxftype() for e in entities}, {"CIRCLE"}, why)
            self.assertEqual({e.dxf.layer for e in entities}, {"CUT"}, why)
            for i, (d, x, y, _) in enumerate(report.holes):
                c = entities[i]
                self.assertEqual((c.dxf.center.x, c.dxf.center.y, c.dxf.radius), (x, y, d / 2), "%s: hole %d" % (why, i))
            rest = entities[len(report.holes):]
            if bore is not None:
                self.assertEqual((rest[0].dxf.center.x, rest[0].dxf.center.y, rest[0].dxf.radius), (0, 0, bore / 2), why)
            outside = rest[-1]
            want = stock if stock is not None else report.rec_stock
            self.assertEqual((outside.dxf.center.x, outside.dxf.center.y, outside.dxf.radius), (0, 0, want / 2), why)

    def test_work_coordinates(self):
        # turned a quarter and moved, hole (x, y) stands at (1 - y, 2 + x)
        report = consumer.Report(consumer.golden_report(self.source_dir, "sample_defaults"))
        doc = self.read(report.text, "--units", "in", "--centre", "1,2", "--start-angle", "90")
        entities = list(doc.modelspace())
        for i, (d, x, y, _) in enumerate(report.holes):
            c = entities[i]
            self.assertAlmostEqual(c.dxf.center.x, 1 - y, delta=REPORT_TOLERANCE, msg="hole %d" % i)
            self.assertAlmostEqual(c.dxf.center.y, 2 + x, delta=REPORT_TOLERANCE, msg="hole %d" % i)
        self.assertEqual((entities[-1].dxf.center.x, entities[-1].dxf.center.y), (1, 2))

    def test_svg_true_size(self):
        report = consumer.Report(consumer.golden_report(self.source_dir, "sample_defaults"))
        for unit, stock in (("in", "2.5"), ("mm", "63.5")):
            self.draw(report.text, "part.svg", "--cut", "--units", unit, "--stock", stock, "--bore", "0.5")
            root = ET.parse(self.path("part.svg")).getroot()
            self.assertEqual(root.get("width"), "%.4f%s" % (float(stock), unit), unit)
            self.assertEqual(root.get("height"), "%.4f%s" % (float(stock), unit), unit)
            view = [float(v) for v in root.get("viewBox").split()]
            self.assertEqual(view[2:], [float(stock), float(stock)], "one user unit is one %s" % unit)
            circles = root.findall(".//s:circle", consumer.SVG_NS)
            self.assertEqual(len(circles), len(report.holes) + 2, unit)
            for i, (d, x, y, _) in enumerate(report.holes):
                c = circles[i]
                self.assertEqual((float(c.get("cx")), -float(c.get("cy")), float(c.get("r"))), (x, y, d / 2),
                                 "%s: hole %d, y up" % (unit, i))
            self.assertEqual(float(circles[-1].get("r")), float(stock) / 2, unit)
            # strokes alone: nothing filled, nothing but the circles drawn
            self.assertEqual({e.tag.split("}")[1] for e in root.iter()}, {"svg", "g", "circle"}, unit)
            for e in root.iter():
                self.assertIn(e.get("fill"), (None, "none"), unit)
            group = root.find("s:g", consumer.SVG_NS)
            self.assertEqual(group.get("fill"), "none", unit)
            self.assertIsNotNone(group.get("stroke"), unit)
            self.assertTrue(math.isfinite(float(group.get("stroke-width"))), unit)


if __name__ == "__main__":
    consumer.main()
