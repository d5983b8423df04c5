# zolt-draw's PDF as poppler (Debian's poppler-utils) reads it: pdfinfo
# gives the page size, pdftoppm renders the page, whose pixels must show
# each hole's outline where the report puts it at the scale the sheet
# states and a scale bar of 100 mm or 4 in, and pdftotext gives back the
# hole table digit for digit and the boxes of the words, none over another.
# A title in any script comes back from pdftotext in fonts that cover it,
# as pdffonts and fontconfig tell; qpdf finds the document sound, and its
# catalog asks a viewer to print at actual size.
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

# The marks of direction that pdftotext puts about a run of right-to-left
# text (RLE ... PDF), and any other that may stand beside them.
BIDI_MARKS = re.compile("[\u200e\u200f\u202a-\u202e\u2066-\u2069]")
# A letter of each script, and its name.
SCRIPT_LETTERS = [("\u05e9", "Hebrew"), ("\u0645", "Arabic"), ("\u6cd5", "CJK"), ("\u03a6", "Greek"),
                  ("\u0424", "Cyrillic")]

# 44 holes of 8 at a spacing of 2, as zolt-fit writes them.
RING_44 = (
    "Bolt circle diameter = 140.1173\n"
    "Hole-to-hole spacing = 2.0000\n"
    "\n"
    "N, hole diameter, x, y, angle(deg))\n"
    "\n"
    " 0, 8.0000, +70.0587, +0.0000, 0.0000\n"
    " 1, 8.0000, +69.3456, +9.9704, 8.1818\n"
    " 2, 8.0000, +67.2208, +19.7378, 16.3636\n"
    " 3, 8.0000, +63.7276, +29.1034, 24.5455\n"
    " 4, 8.0000, +58.9371, +37.8766, 32.7273\n"
    " 5, 8.0000, +52.9468, +45.8787, 40.9091\n"
    " 6, 8.0000, +45.8787, +52.9468, 49.0909\n"
    " 7, 8.0000, +37.8766, +58.9371, 57.2727\n"
    " 8, 8.0000, +29.1034, +63.7276, 65.4545\n"
    " 9, 8.0000, +19.7378, +67.2208, 73.6364\n"
    "10, 8.0000, +9.9704, +69.3456, 81.8182\n"
    "11, 8.0000, -0.0000, +70.0587, 90.0000\n"
    "12, 8.0000, -9.9704, +69.3456, 98.1818\n"
    "13, 8.0000, -19.7378, +67.2208, 106.3636\n"
    "14, 8.0000, -29.1034, +63.7276, 114.5455\n"
    "15, 8.0000, -37.8766, +58.9371, 122.7273\n"
    "16, 8.0000, -45.8787, +52.9468, 130.9091\n"
    "17, 8.0000, -52.9468, +45.8787, 139.0909\n"
    "18, 8.0000, -58.9371, +37.8766, 147.2727\n"
    "19, 8.0000, -63.7276, +29.1034, 155.4545\n"
    "20, 8.0000, -67.2208, +19.7378, 163.6364\n"
    "21, 8.0000, -69.3456, +9.9704, 171.8182\n"
    "22, 8.0000, -70.0587, -0.0000, 180.0000\n"
    "23, 8.0000, -69.3456, -9.9704, 188.1818\n"
    "24, 8.0000, -67.2208, -19.7378, 196.3636\n"
    "25, 8.0000, -63.7276, -29.1034, 204.5455\n"
    "26, 8.0000, -58.9371, -37.8766, 212.7273\n"
    "27, 8.0000, -52.9468, -45.8787, 220.9091\n"
    "28, 8.0000, -45.8787, -52.9468, 229.0909\n"
    "29, 8.0000, -37.8766, -58.9371, 237.2727\n"
    "30, 8.0000, -29.1034, -63.7276, 245.4545\n"
    "31, 8.0000, -19.7378, -67.2208, 253.6364\n"
    "32, 8.0000, -9.9704, -69.3456, 261.8182\n"
    "33, 8.0000, +0.0000, -70.0587, 270.0000\n"
    "34, 8.0000, +9.9704, -69.3456, 278.1818\n"
    "35, 8.0000, +19.7378, -67.2208, 286.3636\n"
    "36, 8.0000, +29.1034, -63.7276, 294.5455\n"
    "37, 8.0000, +37.8766, -58.9371, 302.7273\n"
    "38, 8.0000, +45.8787, -52.9468, 310.9091\n"
    "39, 8.0000, +52.9468, -45.8787, 319.0909\n"
    "40, 8.0000, +58.9371, -37.8766, 327.2727\n"
    "41, 8.0000, +63.7276, -29.1034, 335.4545\n"
    "42, 8.0000, +67.2208, -19.7378, 343.6364\n"
    "43, 8.0000, +69.3456, -9.9704, 351.8182\n"
    "\n"
    "Theoretical minimum stock diameter = 148.1173\n"
    "Recommended stock diameter = 152.1173\n")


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

    def test_title_in_any_script(self):
        # each script drawn in an embedded font that fontconfig says has
        # its letter; pdftotext gives the title back in the order it is
        # written. It gives a right-to-left run back in that order between
        # RLE and PDF marks, the blank that ends the run moved to its start:
        # the title is compared with the marks and the blanks left out.
        # (Its reversal of the run takes a ligature's letters with it, so
        # that lam-alef reads alef-lam: no title here has one.)
        if shutil.which("pdffonts") is None or shutil.which("fc-list") is None:
            self.skipTest("pdffonts (poppler-utils) or fc-list (fontconfig) is not installed")
        report = consumer.golden_report(self.source_dir, "sample_defaults")
        rows = [
            ("\u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627 \u6cd5\u5170\u76d8 "
             "\u03a6\u03bb\u03ac\u03bd\u03c4\u03b6\u03b1 \u0424\u043b\u0430\u043d\u0435\u0446",
             "Hebrew and Arabic first, then CJK, Greek and Cyrillic"),
            ("FLANGE \u05e9\u05dc\u05d5\u05dd \u6cd5\u5170", "Latin first, right to left after it"),
            ("\u0645\u0631\u062d\u0628\u0627", "Arabic alone, its letters joined"),
        ]
        for title, why in rows:
            with self.subTest(why):
                self.draw(report, "part.pdf", "--units", "mm", "--title", title)
                fonts = [line.split()[0].split("+")[-1] for line in self.run_tool("pdffonts", "part.pdf").split("\n")[2:]
                         if line.strip()]
                for letter, script in SCRIPT_LETTERS:
                    if letter not in title:
                        continue
                    covering = [f for f in fonts
                                if self.run_tool("fc-list", ":postscriptname=%s:charset=%x" % (f, ord(letter)),
                                                 "postscriptname").strip()]
                    self.assertNotEqual(covering, [], "a font with %s among %r" % (script, fonts))
                text = self.run_tool("pdftotext", "-enc", "UTF-8", "part.pdf", "-")
                squeezed = "".join(BIDI_MARKS.sub("", text).split())
                self.assertIn("".join(title.split()), squeezed, text)

    def test_sound_and_printed_at_actual_size(self):
        # the catalog, as qpdf reads it after the update zolt-draw appends,
        # asks for no scaling in print; qpdf finds no fault, poppler reads
        # the version the catalog states; the same sheet is the same bytes
        if shutil.which("qpdf") is None:
            self.skipTest("qpdf, Debian's package, is not installed")
        rows = [
            ("sample_defaults", ["--units", "in"], "the sample"),
            ("exactly_100_values", ["--units", "mm", "--paper", "a3"], "100 holes on A3"),
            ("sample_defaults", ["--title", "\u05e9\u05dc\u05d5\u05dd \u6cd5\u5170 (R&D) <<1>>"],
             "fonts of other scripts, a title of brackets"),
        ]
        for case, options, why in rows:
            with self.subTest(why):
                report = consumer.golden_report(self.source_dir, case)
                self.draw(report, "part.pdf", *options)
                self.draw(report, "again.pdf", *options)
                with open(self.path("part.pdf"), "rb") as a, open(self.path("again.pdf"), "rb") as b:
                    self.assertEqual(a.read(), b.read(), "drawn twice, the same bytes")
                check = subprocess.run(["qpdf", "--check", "part.pdf"], cwd=self.dir, capture_output=True, text=True,
                                       timeout=120)
                self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
                self.assertIn("No syntax or stream encoding errors", check.stdout)
                trailer = self.run_tool("qpdf", "--show-object=trailer", "part.pdf")
                root = re.search(r"/Root (\d+) 0 R", trailer)
                self.assertIsNotNone(root, trailer)
                catalog = self.run_tool("qpdf", "--show-object=" + root.group(1), "part.pdf")
                self.assertIn("/Type /Catalog", catalog)
                self.assertIn("/ViewerPreferences << /PrintScaling /None >>", catalog)
                self.assertIn("PDF version:     1.6", self.run_tool("pdfinfo", "part.pdf"))

    def test_template_of_a_160_mm_stock(self):
        # 44 holes of 8 at a spacing of 2, as zolt-fit writes them, on a
        # stock of 160: the part needs 178 by 171 mm with its numbers, more
        # than A4 leaves beside the table; so the table and the notes get a
        # second page, each row read back whole
        report = consumer.Report(RING_44)
        for output in ("part.pdf", "part.svg"):
            err = self.draw(report.text, output, "--units", "mm", "--template", "--stock", "160")
            self.assertEqual(err, "", output)
        self.assertIn("Pages:           2", self.run_tool("pdfinfo", "part.pdf"))
        first = self.run_tool("pdftotext", "-raw", "-f", "1", "-l", "1", "part.pdf", "-").split("\n")
        second = self.run_tool("pdftotext", "-raw", "-f", "2", "-l", "2", "part.pdf", "-").split("\n")
        for i, (d, x, y, a) in enumerate(report.holes):
            # in ISO's forms, a millimetre sheet's
            row = " ".join([str(i)] + [consumer.drawn(v, "iso") for v in (d, x, y)]
                           + [consumer.drawn(a, "iso", length=False), consumer.drawn(consumer.web_after(report, i), "iso")])
            self.assertIn(row, second, "hole %d" % i)
            self.assertNotIn(row, first, "hole %d: the table stands clear of the part" % i)
        self.assertIn("1:1", first, "the part at 1:1")


if __name__ == "__main__":
    consumer.main()
