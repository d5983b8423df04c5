# zolt-draw's PDF as poppler (Debian's poppler-utils) reads it: pdfinfo
# gives the page size, pdftoppm renders the page, whose pixels must show
# each hole's outline where the report puts it at the scale the sheet
# states and a scale bar of 100 mm or 4 in, and pdftotext gives back the
# hole table digit for digit and the boxes of the words, none over another.
import math
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import consumer  # noqa: E402

for tool in ("pdfinfo", "pdftoppm", "pdftotext"):
    if shutil.which(tool) is None:
        consumer.skip(tool + ", from Debian's poppler-utils, is not installed")
try:
    from PIL import Image
except ImportError:
    consumer.skip("PIL, from Debian's python3-pil, is not installed")

PT_PER_MM = 72 / consumer.MM_PER_IN
SIZE_TOLERANCE_MM = 0.1
DPI = 254                   # 10 pixels to the millimetre
PX_PER_MM = DPI / consumer.MM_PER_IN
BAR_TOLERANCE_PX = 1.0
BAR_SCAN_MM = 1.0           # looked at beyond the bar's ends: the frame's line stands 2 mm off
OUTLINE_POINTS = 72
SEARCH_PX = 3
ENOUGH = 0.9


def ink(p):
    return min(p) < 160


class PdfTest(consumer.DrawTest):

    def run_tool(self, *args):
        run = subprocess.run(args, cwd=self.dir, stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run.stdout.decode("utf-8")

    def pdf(self, report_text, *options):
        """Draws report_text as a PDF and, for the same options, as an SVG,
        whose Sheet tells where the bolt circle's centre stands."""
        self.draw(report_text, "part.pdf", *options)
        return self.sheet(report_text, *options)

    def render(self):
        self.run_tool("pdftoppm", "-r", str(DPI), "-png", "-singlefile", "part.pdf", "part")
        image = Image.open(self.path("part.png")).convert("RGB")
        return image.load(), image.size

    def test_page_is_the_paper(self):
        rows = [("a4", 297.0, 210.0), ("a3", 420.0, 297.0), ("letter", 279.4, 215.9), ("tabloid", 431.8, 279.4)]
        report = consumer.golden_report(self.source_dir, "sample_defaults")
        for paper, w, h in rows:
            with self.subTest(paper):
                self.draw(report, "part.pdf", "--paper", paper)
                info = self.run_tool("pdfinfo", "part.pdf")
                m = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info)
                self.assertIsNotNone(m, info)
                self.assertAlmostEqual(float(m.group(1)) / PT_PER_MM, w, delta=SIZE_TOLERANCE_MM)
                self.assertAlmostEqual(float(m.group(2)) / PT_PER_MM, h, delta=SIZE_TOLERANCE_MM)
                self.assertIn("Pages:           1", info)

    def test_document_information(self):
        # pdfinfo's Title is the title block's: --title first, then the
        # first line of the data file beside the report, then the default;
        # its Creator the program
        report = consumer.golden_report(self.source_dir, "sample_defaults")
        rows = [
            # options, the data file beside the report (None: none), the Title, why
            (["--title", "R&D FLANGE <2>"], "PUMP COVER\nSTARTOFDATA\n", "R&D FLANGE <2>",
             "--title, an & and angle brackets as they are, over the data file's"),
            (["--title", "\u00d8 40 FLANGE"], None, "\u00d8 40 FLANGE", "a title beyond ASCII"),
            ([], "PUMP COVER & LID\nSTARTOFDATA\n0.5\n", "PUMP COVER & LID", "the data file's first line"),
            ([], None, "BOLT CIRCLE LAYOUT", "no data file: the default"),
        ]
        for options, data, title, why in rows:
            with self.subTest(why):
                if data is None:
                    if os.path.exists(self.path("ZOLT.DAT")):
                        os.remove(self.path("ZOLT.DAT"))
                else:
                    with open(self.path("ZOLT.DAT"), "w", encoding="utf-8") as f:
                        f.write(data)
                self.draw(report, "part.pdf", *options)
                info = self.run_tool("pdfinfo", "-enc", "UTF-8", "part.pdf")
                fields = dict(line.split(":", 1) for line in info.split("\n") if ":" in line)
                self.assertEqual(fields.get("Title", "").strip(), title, info)
                self.assertEqual(fields.get("Creator", "").strip(), "zolt-draw", info)

    def test_holes_inked_at_the_stated_scale(self):
        report = consumer.Report(consumer.golden_report(self.source_dir, "sample_defaults"))
        rows = [
            (["--units", "in"], 4 * consumer.MM_PER_IN, "fit: 2:1"),
            (["--units", "in", "--scale", "1:1"], 4 * consumer.MM_PER_IN, "1:1"),
            (["--units", "mm", "--template"], 100.0, "a template of a part in millimetres: 2.4 mm across"),
            (["--paper", "letter"], 4 * consumer.MM_PER_IN, "fit without a unit, on letter"),
        ]
        for options, bar_mm, why in rows:
            with self.subTest(why):
                sheet = self.pdf(report.text, *options)
                px, size = self.render()
                for got, mm in zip(size, sheet.paper_mm):
                    self.assertLessEqual(abs(got - mm * PX_PER_MM), 1, "the page, to a pixel")
                for i, (d, x, y, _) in enumerate(report.holes):
                    cx, cy = sheet.place(x, y)
                    r = d / 2 * sheet.mm_per_unit
                    hits = 0
                    for k in range(OUTLINE_POINTS):
                        a = 2 * math.pi * k / OUTLINE_POINTS
                        u = int(round((cx + r * math.cos(a)) * PX_PER_MM))
                        v = int(round((cy + r * math.sin(a)) * PX_PER_MM))
                        hits += any(ink(px[u + du, v + dv]) for du in range(-SEARCH_PX, SEARCH_PX + 1)
                                    for dv in range(-SEARCH_PX, SEARCH_PX + 1))
                    self.assertGreaterEqual(hits / OUTLINE_POINTS, ENOUGH, "hole %d at (%.1f, %.1f) mm" % (i, cx, cy))
                # the bar, every pixel counted by how dark it is
                x0, y0, x1, y1 = sheet.bar
                v = int((y0 + y1) / 2 * PX_PER_MM)
                length = sum((255 - sum(px[u, v]) / 3) / 255
                             for u in range(int((x0 - BAR_SCAN_MM) * PX_PER_MM), int((x1 + BAR_SCAN_MM) * PX_PER_MM)))
                self.assertAlmostEqual(length, bar_mm * PX_PER_MM, delta=BAR_TOLERANCE_PX)

    def test_table_digit_for_digit(self):
        # pdftotext gives a row of the table a line of its own; the web is
        # worked out here from the report's figures
        # worked out here from the report's figures, each in the sheet's
        # standard: ASME for inches, else ISO
        for case, options, standard in (("sample_defaults", ["--units", "in"], "asme-in"),
                                        ("exactly_100_values", ["--units", "mm"], "iso"),
                                        ("big_hole_overlaps_neighbours", [], "iso"),
                                        ("sample_defaults", ["--units", "in", "--standard", "iso"], "iso")):
            with self.subTest(case, standard=standard):
                report = consumer.Report(consumer.golden_report(self.source_dir, case))
                self.draw(report.text, "part.pdf", *options)
                lines = self.run_tool("pdftotext", "-raw", "part.pdf", "-").split("\n")
                for i, (d, x, y, a) in enumerate(report.holes):
                    row = " ".join([str(i)] + [consumer.drawn(v, standard) for v in (d, x, y)]
                                   + [consumer.drawn(a, standard, length=False),
                                      consumer.drawn(consumer.web_after(report, i), standard)])
                    self.assertIn(row, lines, "hole %d" % i)

    def test_hundred_holes_words_apart(self):
        # every word's box from pdftotext, as poppler lays the fonts out: no
        # two overlap; every hole's number is there, and its row
        report = consumer.Report(consumer.golden_report(self.source_dir, "exactly_100_values"))
        self.draw(report.text, "part.pdf", "--units", "mm")
        bbox = self.run_tool("pdftotext", "-bbox", "part.pdf", "-")
        words = [(float(m.group(1)), float(m.group(2)), float(m.group(3)), float(m.group(4)), m.group(5))
                 for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
                                      bbox)]
        self.assertGreater(len(words), 700)
        for i, a in enumerate(words):
            for b in words[i + 1:]:
                self.assertFalse(a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3],
                                 "%r and %r overlap" % (a[4], b[4]))
        counts = {}
        for w in words:
            counts[w[4]] = counts.get(w[4], 0) + 1
        for i in range(100):
            self.assertGreaterEqual(counts.get(str(i), 0), 2, "hole %d's number and its row's" % i)


if __name__ == "__main__":
    consumer.main()
