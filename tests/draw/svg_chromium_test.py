# zolt-draw's SVG as a browser shows it: headless Chromium (Debian's
# chromium) renders the sheet to a PNG, and the pixels must show each hole's
# outline where the report puts it at the scale the title block states,
# red for a hole that overlaps another, and a scale bar of 100 mm or 4 in;
# Chromium's own boxes of the texts must keep clear of one another, and the
# hole numbers of every line and circle about the part. Chromium's print of
# the sheet, read back by poppler, is on the sheet's own paper at 1:1.
import base64
import html
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "support"), os.path.join(HERE, "..", "web")]
import cdp  # noqa: E402
import chromium  # noqa: E402
import consumer  # noqa: E402
from chromium import dark, red, white  # noqa: E402

if chromium.binary() is None:
    consumer.skip("chromium, Debian's package, is not installed")
try:
    from PIL import Image
except ImportError:
    consumer.skip("PIL, from Debian's python3-pil, is not installed")

# CSS's 96 pixels to the inch, rendered at twice that so that a 0.5 mm line
# is four pixels wide.
CSS_PX_PER_MM = 96.0 / 25.4
SCALE = 2
PX_PER_MM = CSS_PX_PER_MM * SCALE
MARGIN_MM = 10.0
BAR_TOLERANCE_PX = 1.0
BAR_SCAN_MM = 1.0       # looked at beyond the bar's ends: the frame's line stands 2 mm off

# A print, rendered by poppler at 10 pixels to the millimetre.
PRINT_DPI = 254
PRINT_PX_PER_MM = PRINT_DPI / 25.4
PT_PER_MM = 72 / 25.4
PAGE_TOLERANCE_PT = 1.0             # Chromium gives a page size in whole points and less
PRINT_BAR_TOLERANCE_MM = 0.2

OUTLINE_POINTS = 72     # places looked at around each hole
SEARCH_PX = 3           # how far from the ideal outline a stroke pixel may be
ENOUGH = 0.9            # share of the places that must show the hole

# Reads every text's box, as Chromium lays it out, into the page itself,
# which --dump-dom then prints.
BOX_SCRIPT = """
<pre id="boxes"></pre>
<script>
const boxes = [];
for (const t of document.querySelectorAll('svg text')) {
  const b = t.getBBox();
  boxes.push({text: t.textContent, cls: t.getAttribute('class'), group: t.closest('g').getAttribute('class'),
              index: t.getAttribute('data-index'), box: [b.x, b.y, b.x + b.width, b.y + b.height]});
}
document.getElementById('boxes').textContent = JSON.stringify(boxes);
</script>
"""


def segment_meets_box(x0, y0, x1, y1, box):
    """Liang and Barsky: does the segment pass through the box?"""
    t0, t1 = 0.0, 1.0
    for p, d, lo, hi in ((x0, x1 - x0, box[0], box[2]), (y0, y1 - y0, box[1], box[3])):
        if d == 0:
            if p < lo or p > hi:
                return False
            continue
        a, b = sorted(((lo - p) / d, (hi - p) / d))
        t0, t1 = max(t0, a), min(t1, b)
        if t0 > t1:
            return False
    return True


def circle_meets_box(cx, cy, r, box, disc):
    """Does the circle's line cross the box, or for a disc, does the box
    reach into it?"""
    near = math.hypot(max(box[0] - cx, 0, cx - box[2]), max(box[1] - cy, 0, cy - box[3]))
    far = math.hypot(max(cx - box[0], box[2] - cx), max(cy - box[1], box[3] - cy))
    return near < r if disc else near <= r <= far


class SvgTest(consumer.DrawTest):

    def chromium(self, *flags):
        run = chromium.run(tempfile.mkdtemp(prefix="chromium-", dir=self.dir), *flags)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run.stdout

    def render(self, report_text, *options):
        """Draws report_text as an SVG with options and has Chromium render
        it; returns the pixels, their size, the Sheet and zolt-draw's
        standard error."""
        err = self.draw(report_text, "part.svg", *options)
        units = options[options.index("--units") + 1] if "--units" in options else None
        with open(self.path("part.svg")) as f:
            sheet = consumer.Sheet(f.read(), units)
        window = tuple(math.ceil(v * CSS_PX_PER_MM) for v in sheet.paper_mm)
        png = self.path("part.png")
        self.chromium("--force-device-scale-factor=%d" % SCALE, "--window-size=%d,%d" % window,
                      "--screenshot=" + png, "file://" + self.path("part.svg"))
        image = Image.open(png).convert("RGB")
        self.assertEqual(image.size, (window[0] * SCALE, window[1] * SCALE))
        return image.load(), image.size, sheet, err

    def text_boxes(self, svg_name):
        """Every text of the SVG with the box Chromium lays it out in, in
        the sheet's millimetres."""
        with open(self.path(svg_name)) as f:
            svg = f.read()
        page = self.path("boxes.html")
        with open(page, "w") as f:
            f.write("<!DOCTYPE html><html><body>" + svg[svg.index("<svg"):] + BOX_SCRIPT + "</body></html>")
        dom = self.chromium("--dump-dom", "file://" + page)
        start = dom.index('<pre id="boxes">') + len('<pre id="boxes">')
        return json.loads(html.unescape(dom[start:dom.index("</pre>", start)]))

    def outline_share(self, px, size, cx_mm, cy_mm, r_mm, test):
        """Returns the share of places around the circle at (cx_mm, cy_mm)
        of radius r_mm that have a pixel passing test near them."""
        return chromium.outline_share(px, size, cx_mm * PX_PER_MM, cy_mm * PX_PER_MM, r_mm * PX_PER_MM, test,
                                      OUTLINE_POINTS, SEARCH_PX)

    def check_holes(self, px, size, sheet, report, overlapping, turn_deg=0.0):
        """Each hole's outline where the report's figures put it at the
        scale the sheet states."""
        for i, (d, x, y, _) in enumerate(report.holes):
            cx, cy = sheet.place(x, y, turn_deg)
            r = d / 2 * sheet.mm_per_unit
            self.assertGreaterEqual(self.outline_share(px, size, cx, cy, r, dark if i not in overlapping else red),
                                    ENOUGH, "hole %d's outline at (%.1f, %.1f) mm" % (i, cx, cy))
            # a ring 2 mm inside shows no outline there: the circle is where it should be
            if r > 3:
                self.assertLess(self.outline_share(px, size, cx, cy, r - 2, lambda p: dark(p) or red(p)),
                                ENOUGH, "hole %d is no larger than it should be" % i)
            if i not in overlapping:
                self.assertLess(self.outline_share(px, size, cx, cy, r, red), 0.1, "hole %d is not red" % i)

    def bar_length_px(self, px, size, sheet):
        """The scale bar's length in pixels along the middle of the bar:
        every pixel counted by how dark it is, so that the ends' half-covered
        pixels count by half."""
        x0, y0, x1, y1 = sheet.bar
        v = int((y0 + y1) / 2 * PX_PER_MM)
        total = 0.0
        for u in range(int((x0 - BAR_SCAN_MM) * PX_PER_MM), int((x1 + BAR_SCAN_MM) * PX_PER_MM) + 1):
            total += (255 - sum(px[u, v]) / 3) / 255
        return total

    def check_margin_white(self, px, size, sheet):
        w, h = sheet.paper_mm
        inner = MARGIN_MM - 1.0     # the frame's line is 0.5 mm wide, on the margin
        for x0, y0, x1, y1, what in ((0, 0, w, inner, "top"), (0, h - inner, w, h, "bottom"),
                                     (0, 0, inner, h, "left"), (w - inner, 0, w, h, "right")):
            for u in range(int(x0 * PX_PER_MM), int(x1 * PX_PER_MM), 3):
                for v in range(int(y0 * PX_PER_MM), int(y1 * PX_PER_MM), 3):
                    self.assertTrue(white(px[u, v]), "%s margin: pixel (%d, %d) is %s" % (what, u, v, px[u, v]))

    def test_holes_and_bar_at_the_stated_scale(self):
        # 1:1 and fit on A4 and letter: the holes where the stated scale
        # puts them, the bar 100 mm or 4 in to the pixel
        report = consumer.Report(consumer.golden_report(self.source_dir, "sample_defaults"))
        rows = [
            # options, the bar on the paper in mm, why
            (["--units", "in", "--scale", "1:1"], 4 * consumer.MM_PER_IN, "1:1 in inches on A4: a 4 in bar"),
            (["--units", "in"], 4 * consumer.MM_PER_IN, "fit, in inches"),
            (["--units", "mm", "--scale", "1:1", "--paper", "letter"], 100.0, "1:1 in millimetres on letter"),
            ([], 100.0, "fit without a unit on A4: the paper's bar"),
            (["--paper", "letter"], 4 * consumer.MM_PER_IN, "and on letter"),
            (["--units", "in", "--template", "--paper", "letter"], 4 * consumer.MM_PER_IN, "a template"),
        ]
        for options, bar_mm, why in rows:
            with self.subTest(why):
                px, size, sheet, err = self.render(report.text, *options)
                unit_said = "" if "--units" in options else consumer.NO_UNIT
                if "millimetres" in why:    # the sample's holes 6.35 to 17.46 mm across drawn 0.25 to 0.69
                    self.assertRegex(err, "^" + re.escape(unit_said) +
                                     r"zolt-draw: warning: at 1:1 on LETTER the holes are too small to "
                                     r"number legibly \(the smallest 0\.25 mm across, 1\.5 at least\); .*\n$")
                else:
                    self.assertEqual(err, unit_said, why)
                self.check_holes(px, size, sheet, report, overlapping=set())
                self.assertAlmostEqual(self.bar_length_px(px, size, sheet), bar_mm * PX_PER_MM,
                                       delta=BAR_TOLERANCE_PX)
                self.check_margin_white(px, size, sheet)
                reds = sum(red(px[u, v]) for u in range(0, size[0], 2) for v in range(0, size[1], 2))
                self.assertEqual(reds, 0, "nothing is red where no hole overlaps")

    def test_overlapping_holes_are_red(self):
        report = consumer.Report(consumer.golden_report(self.source_dir, "big_hole_overlaps_neighbours"))
        px, size, sheet, err = self.render(report.text)
        self.assertEqual(err.count("warning: holes"), 3, err)
        self.check_holes(px, size, sheet, report, overlapping={0, 1, 2, 3})
        self.check_margin_white(px, size, sheet)

    def test_some_overlap_turned_and_moved(self):
        # the ring turned by 30 degrees on the paper; the centre's offset
        # shows in the table and the notes, the part stays in its room
        report = consumer.Report(consumer.TWO_OF_THREE_OVERLAP)
        px, size, sheet, _ = self.render(report.text, "--start-angle", "30", "--centre", "100,-25.5")
        self.check_holes(px, size, sheet, report, overlapping={0, 1}, turn_deg=30.0)
        note = sheet.by_class["overlap-note"][0]
        x, y = float(note.get("x")), float(note.get("y"))
        note_reds = sum(red(px[u, v]) for u in range(int(x * PX_PER_MM), int((x + 30) * PX_PER_MM))
                        for v in range(int((y - 3) * PX_PER_MM), int((y + 1) * PX_PER_MM)))
        self.assertGreater(note_reds, 50, "HOLES OVERLAP in red")

    def check_text_boxes(self, svg_name, holes):
        """No two of Chromium's text boxes overlap; no hole number crosses a
        line or a circle about the part or lies in a hole; every number and
        every table row is there."""
        boxes = self.text_boxes(svg_name)
        for i, a in enumerate(boxes):
            for b in boxes[i + 1:]:
                p, q = a["box"], b["box"]
                self.assertFalse(p[0] < q[2] and q[0] < p[2] and p[1] < q[3] and q[1] < p[3],
                                 "%r and %r overlap" % (a["text"], b["text"]))
        with open(self.path(svg_name)) as f:
            root = consumer.ET.fromstring(f.read())
        ns = consumer.SVG_NS
        part_groups = ("centre-lines", "centre-marks", "callouts", "hole-numbers")
        lines = [(g.get("class"), ln) for g in root.iterfind("s:g", ns) if g.get("class") in part_groups
                 for ln in g.iterfind("s:line", ns)]
        circles = [c for c in root.iter("{http://www.w3.org/2000/svg}circle") if c.get("class")]
        numbers = [b for b in boxes if b["group"] == "hole-numbers"]
        self.assertEqual(sorted(int(b["text"]) for b in numbers), list(range(holes)))
        rows = {}
        for b in boxes:
            if b["cls"] == "cell":
                rows[int(b["index"])] = rows.get(int(b["index"]), 0) + 1
        self.assertEqual(rows, {i: 6 for i in range(holes)}, "every row, six cells each")
        for n in numbers:
            for group, ln in lines:
                if ln.get("data-index") == n["index"]:
                    continue        # its own leader ends on it
                coords = [float(ln.get(k)) for k in ("x1", "y1", "x2", "y2")]
                self.assertFalse(segment_meets_box(*coords, n["box"]),
                                 "number %s on a line of %s" % (n["text"], group))
            for c in circles:
                disc = "hole" in c.get("class").split()
                self.assertFalse(circle_meets_box(float(c.get("cx")), float(c.get("cy")), float(c.get("r")),
                                                  n["box"], disc),
                                 "number %s on the circle %s" % (n["text"], c.get("class")))

    def print_svg(self, svg_name, pdf_name):
        """Chromium's print of the SVG as a PDF, its page size from the
        SVG's own CSS."""
        browser = cdp.Browser()
        try:
            page = cdp.Page(browser, 1200, 900)
            page.open("file://" + self.path(svg_name))
            data = page.call("Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True})["data"]
            page.close()
        finally:
            browser.close()
        with open(self.path(pdf_name), "wb") as f:
            f.write(base64.b64decode(data))

    def test_printed_at_its_paper_size(self):
        # the printed page is the sheet's paper, one page, and the scale
        # bar on it measures what it says, every pixel along its middle
        # counted by how dark it is
        for tool in ("pdfinfo", "pdftoppm"):
            if shutil.which(tool) is None:
                self.skipTest(tool + ", from Debian's poppler-utils, is not installed")
        report = consumer.golden_report(self.source_dir, "sample_defaults")
        rows = [
            # options, the bar in mm, why
            (["--units", "mm"], 100.0, "A4, a 100 mm bar"),
            (["--units", "mm", "--paper", "letter"], 100.0, "letter, which a browser prints on by default"),
            (["--units", "in", "--paper", "a3"], 4 * consumer.MM_PER_IN, "A3, a 4 in bar"),
            (["--units", "mm", "--template", "--paper", "tabloid"], 100.0, "a template on tabloid"),
        ]
        for options, bar_mm, why in rows:
            with self.subTest(why):
                self.draw(report, "part.svg", *options)
                with open(self.path("part.svg")) as f:
                    sheet = consumer.Sheet(f.read(), None)
                self.print_svg("part.svg", "printed.pdf")
                info = subprocess.run(["pdfinfo", "printed.pdf"], cwd=self.dir, capture_output=True, text=True,
                                      check=True).stdout
                m = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info)
                self.assertIsNotNone(m, info)
                self.assertIn("Pages:           1", info)
                for got, mm in zip((float(m.group(1)), float(m.group(2))), sheet.paper_mm):
                    self.assertAlmostEqual(got, mm * PT_PER_MM, delta=PAGE_TOLERANCE_PT, msg=info)
                subprocess.run(["pdftoppm", "-r", str(PRINT_DPI), "-png", "-singlefile", "printed.pdf", "printed"],
                               cwd=self.dir, check=True)
                px = Image.open(self.path("printed.png")).convert("RGB").load()
                x0, y0, x1, y1 = sheet.bar
                v = int((y0 + y1) / 2 * PRINT_PX_PER_MM)
                dark_px = sum((255 - sum(px[u, v]) / 3) / 255
                              for u in range(int((x0 - BAR_SCAN_MM) * PRINT_PX_PER_MM),
                                             int((x1 + BAR_SCAN_MM) * PRINT_PX_PER_MM) + 1))
                self.assertAlmostEqual(dark_px / PRINT_PX_PER_MM, bar_mm, delta=PRINT_BAR_TOLERANCE_MM)

    def test_texts_clear_in_chromium(self):
        rows = [
            (consumer.golden_report(self.source_dir, "sample_defaults"), [], 8, "the sample"),
            (consumer.golden_report(self.source_dir, "exactly_100_values"), ["--units", "mm"], 100,
             "100 holes on A4"),
            (consumer.golden_report(self.source_dir, "exactly_100_values"), ["--paper", "letter"], 100,
             "100 holes on letter"),
            (consumer.golden_report(self.source_dir, "big_hole_overlaps_neighbours"), [], 4, "overlapping holes"),
        ]
        for report, options, holes, why in rows:
            with self.subTest(why):
                self.draw(report, "part.svg", *options)
                self.check_text_boxes("part.svg", holes)


if __name__ == "__main__":
    consumer.main()
