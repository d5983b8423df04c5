# zolt-draw's SVG as a browser shows it: headless Chromium (Debian's
# chromium) renders the page to a PNG, and the pixels must show each hole's
# outline where the report puts it, red for a hole that overlaps another,
# on an otherwise white page.
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import consumer  # noqa: E402

CHROMIUM = shutil.which("chromium")
if CHROMIUM is None:
    consumer.skip("chromium, Debian's package, is not installed")
try:
    from PIL import Image
except ImportError:
    consumer.skip("PIL, from Debian's python3-pil, is not installed")

# The page: A4 landscape, 297 by 210 mm, at CSS's 96 pixels to the inch,
# rendered at twice that so that a 0.5 mm line is four pixels wide.
PAGE_MM = (297.0, 210.0)
CSS_PX_PER_MM = 96.0 / 25.4
SCALE = 2
PX_PER_MM = CSS_PX_PER_MM * SCALE
WINDOW = (math.ceil(PAGE_MM[0] * CSS_PX_PER_MM), math.ceil(PAGE_MM[1] * CSS_PX_PER_MM))

# Where the drawing puts the part: its bolt circle's centre in the middle of
# the 190 mm square inside the 10 mm margin, the circle about that centre
# that holds every circle of the report 85 mm in radius.
CENTRE_MM = (105.0, 105.0)
FIT_MM = 85.0
MARGIN_MM = 10.0

OUTLINE_POINTS = 72     # places looked at around each hole
SEARCH_PX = 3           # how far from the ideal outline a stroke pixel may be
ENOUGH = 0.9            # share of the places that must show the hole


def dark(p):
    return sum(p) < 3 * 110


def red(p):
    return p[0] > 170 and p[1] < 90 and p[2] < 90


def white(p):
    return min(p) > 245


def page_place(report, x, y, turn_deg=0.0):
    """Page millimetres of the report's point (x, y), the ring turned by
    turn_deg about its centre."""
    extent = max([report.bcd / 2, report.min_stock / 2, report.rec_stock / 2]
                 + [math.hypot(hx, hy) + d / 2 for d, hx, hy, _ in report.holes])
    s = FIT_MM / extent
    c, sn = math.cos(math.radians(turn_deg)), math.sin(math.radians(turn_deg))
    wx, wy = x * c - y * sn, x * sn + y * c
    return CENTRE_MM[0] + wx * s, CENTRE_MM[1] - wy * s, s


class SvgTest(consumer.DrawTest):

    def render(self, report_text, *options):
        """Draws report_text as an SVG with options and has Chromium render
        it; returns the picture's pixels and zolt-draw's standard error."""
        err = self.draw(report_text, "part.svg", *options)
        png = self.path("part.png")
        profile = tempfile.mkdtemp(prefix="chromium-", dir=self.dir)
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--hide-scrollbars", "--user-data-dir=" + profile,
                 "--force-device-scale-factor=%d" % SCALE,
                 "--window-size=%d,%d" % WINDOW, "--screenshot=" + png]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")    # Chromium's sandbox refuses to run as root
        run = subprocess.run([CHROMIUM, *flags, "file://" + self.path("part.svg")],
                             stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        image = Image.open(png).convert("RGB")
        self.assertEqual(image.size, (WINDOW[0] * SCALE, WINDOW[1] * SCALE))
        return image.load(), image.size, err

    def outline_share(self, px, size, cx_mm, cy_mm, r_mm, test):
        """Returns the share of places around the circle at (cx_mm, cy_mm)
        of radius r_mm that have a pixel passing test near them."""
        hits = 0
        for k in range(OUTLINE_POINTS):
            a = 2 * math.pi * k / OUTLINE_POINTS
            x = (cx_mm + r_mm * math.cos(a)) * PX_PER_MM
            y = (cy_mm + r_mm * math.sin(a)) * PX_PER_MM
            near = False
            for dx in range(-SEARCH_PX, SEARCH_PX + 1):
                for dy in range(-SEARCH_PX, SEARCH_PX + 1):
                    u, v = int(round(x)) + dx, int(round(y)) + dy
                    if 0 <= u < size[0] and 0 <= v < size[1] and test(px[u, v]):
                        near = True
            hits += near
        return hits / OUTLINE_POINTS

    def check_holes(self, px, size, report, overlapping, turn_deg=0.0):
        for i, (d, x, y, _) in enumerate(report.holes):
            cx, cy, s = page_place(report, x, y, turn_deg)
            r = d / 2 * s
            self.assertGreaterEqual(self.outline_share(px, size, cx, cy, r, dark if i not in overlapping else red),
                                    ENOUGH, "hole %d's outline at (%.1f, %.1f) mm" % (i, cx, cy))
            # a ring 2 mm inside shows no outline there: the circle is where it should be
            if r > 3:
                self.assertLess(self.outline_share(px, size, cx, cy, r - 2, lambda p: dark(p) or red(p)),
                                ENOUGH, "hole %d is no larger than it should be" % i)
            if i not in overlapping:
                self.assertLess(self.outline_share(px, size, cx, cy, r, red), 0.1, "hole %d is not red" % i)

    def check_white_around(self, px, size, report):
        """The margin, the corners of the part's square outside the stock,
        and the room above the title block hold nothing."""
        def all_white(x0_mm, y0_mm, x1_mm, y1_mm, what):
            for u in range(int(x0_mm * PX_PER_MM), int(x1_mm * PX_PER_MM), 2):
                for v in range(int(y0_mm * PX_PER_MM), int(y1_mm * PX_PER_MM), 2):
                    self.assertTrue(white(px[u, v]), "%s: pixel (%d, %d) is %s" % (what, u, v, px[u, v]))
        inner = MARGIN_MM - 1.0     # the frame's line is 0.5 mm wide, on the margin
        all_white(0, 0, PAGE_MM[0], inner, "top margin")
        all_white(0, PAGE_MM[1] - inner, PAGE_MM[0], PAGE_MM[1], "bottom margin")
        all_white(0, 0, inner, PAGE_MM[1], "left margin")
        all_white(PAGE_MM[0] - inner, 0, PAGE_MM[0], PAGE_MM[1], "right margin")
        all_white(12, 12, 30, 30, "the upper left corner of the part's square")
        all_white(180, 12, 198, 30, "the upper right corner of the part's square")
        all_white(212, 12, 285, 40, "above the title block")
        white_share = sum(white(px[u, v]) for u in range(0, size[0], 4) for v in range(0, size[1], 4))
        self.assertGreater(white_share / len(range(0, size[0], 4)) / len(range(0, size[1], 4)), 0.8)

    def test_sample(self):
        report = consumer.Report(consumer.golden_report(self.source_dir, "sample_defaults"))
        px, size, err = self.render(report.text)
        self.assertEqual(err, "")
        self.check_holes(px, size, report, overlapping=set())
        self.check_white_around(px, size, report)
        # the recommended stock, drawn solid, is the circle of 85 mm
        self.assertGreaterEqual(self.outline_share(px, size, *CENTRE_MM, FIT_MM, dark), ENOUGH)
        reds = sum(red(px[u, v]) for u in range(0, size[0], 2) for v in range(0, size[1], 2))
        self.assertEqual(reds, 0, "nothing is red where no hole overlaps")

    def test_overlapping_holes_are_red(self):
        report = consumer.Report(consumer.golden_report(self.source_dir, "big_hole_overlaps_neighbours"))
        px, size, err = self.render(report.text)
        self.assertEqual(err.count("warning: holes"), 3, err)
        self.check_holes(px, size, report, overlapping={0, 1, 2, 3})
        self.check_white_around(px, size, report)

    def test_some_overlap_turned_and_moved(self):
        # the ring turned by 30 degrees on the page; the centre's offset only
        # shows in the title block, the part stays in the middle of its square
        report = consumer.Report(consumer.TWO_OF_THREE_OVERLAP)
        px, size, _ = self.render(report.text, "--start-angle", "30", "--centre", "100,-25.5")
        self.check_holes(px, size, report, overlapping={0, 1}, turn_deg=30.0)
        self.check_white_around(px, size, report)
        # "HOLES OVERLAP" in red, in the title block below 40 mm
        block_reds = sum(red(px[u, v]) for u in range(int(210 * PX_PER_MM), int(285 * PX_PER_MM), 2)
                         for v in range(int(40 * PX_PER_MM), int(198 * PX_PER_MM), 2))
        self.assertGreater(block_reds, 50, "the note in red")


if __name__ == "__main__":
    consumer.main()
