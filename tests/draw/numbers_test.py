# Every hole's number by its own hole, and clean leaders, as a reader of the
# drawing finds them: the geometry of zolt-draw's SVG read back with
# xml.etree, and of its DXF through ezdxf (Debian's python3-ezdxf), over a
# table of rings whose reports the built zolt and zolt-fit write.
import math
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import consumer  # noqa: E402

try:
    import ezdxf
except ImportError:
    consumer.skip("ezdxf, from Debian's python3-ezdxf, is not installed")

ASCENT, DESCENT = 0.905, 0.212      # Liberation Sans, over the type size: the box a reader draws
ON_OUTLINE_MM = 0.05                # a leader's end this near a hole's outline is on it
TOUCH_MM = 0.3                      # a leader's end this near its text's box touches it
CROSS_MM = 0.01                     # shapes nearer than this meet
LEGIBLE_HOLE_MM = 1.5               # the least hole on paper that can be numbered legibly
WARNING = re.compile(r"^zolt-draw: warning: .*too small to number legibly.*\(--paper (\w+)\)$")


def data_file(values):
    """A zolt data file of the hole diameters values."""
    return "STARTOFDATA\n" + "".join("%g\n" % v for v in values) + "ENDOFDATA\n"


def cycle(sizes, n):
    return [sizes[i % len(sizes)] for i in range(n)]


# The rings: how their report is made (zolt's answers, or zolt-fit's
# spacing, or the report itself), the data file and zolt-draw's options.
# 100 holes of 3 to 7 mm 1.5 apart on A4: the sheet leaves no room for a
# fan of numbers beside the table (it needs some 130 mm, A4 leaves 98), so
# the fan takes the first page and the table a second.
SAMPLE = {"zolt": "\n\n", "data": None}
RINGS = [
    ("the sample", SAMPLE, ["--units", "in"]),
    ("the sample turned", SAMPLE, ["--units", "in", "--start-angle", "30"]),
    ("three holes", {"fit": "5", "data": [10, 20, 30]}, ["--units", "mm"]),
    ("twelve equal", {"fit": "6", "data": cycle([8.5], 12)}, ["--units", "mm"]),
    ("mixed mm", {"fit": "4", "data": [6.6, 9, 11, 6.6, 13.5, 9, 4.5, 11, 6.6]}, ["--units", "mm"]),
    ("60 holes on A4", {"fit": "2", "data": cycle([3, 4, 5, 6], 60)}, ["--units", "mm"]),
    ("60 holes on A3", {"fit": "2", "data": cycle([3, 4, 5, 6], 60)}, ["--units", "mm", "--paper", "a3"]),
    ("100 holes on A4", {"fit": "1.5", "data": cycle([3, 4, 5, 6, 7], 100)}, ["--units", "mm"]),
    ("100 holes on A3", {"fit": "1.5", "data": cycle([3, 4, 5, 6, 7], 100)}, ["--units", "mm", "--paper", "a3"]),
    ("100 holes at 1:5 on A3", {"fit": "1.5", "data": cycle([3, 4, 5, 6, 7], 100)},
     ["--units", "mm", "--paper", "a3", "--scale", "1:5"]),
    ("two of three overlap", {"report": consumer.TWO_OF_THREE_OVERLAP}, ["--units", "mm"]),
    ("neighbours overlap", {"zolt": "-1\n\n", "data": [20, 20, 4, 4, 4, 4, 4]}, ["--units", "mm"]),
]


def seg_point_distance(s, p):
    (x0, y0), (x1, y1) = s
    dx, dy = x1 - x0, y1 - y0
    n = dx * dx + dy * dy
    t = 0.0 if n == 0 else max(0.0, min(1.0, ((p[0] - x0) * dx + (p[1] - y0) * dy) / n))
    return math.hypot(p[0] - (x0 + t * dx), p[1] - (y0 + t * dy))


def side(a, b, c):
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])


def segs_meet(a, b):
    """Whether the segments a and b cross or come within CROSS_MM."""
    d1, d2 = side(a[0], a[1], b[0]), side(a[0], a[1], b[1])
    d3, d4 = side(b[0], b[1], a[0]), side(b[0], b[1], a[1])
    if d1 * d2 < 0 and d3 * d4 < 0:
        return True
    return min(seg_point_distance(a, b[0]), seg_point_distance(a, b[1]), seg_point_distance(b, a[0]),
               seg_point_distance(b, a[1])) < CROSS_MM


def box_distance(b, p):
    dx = max(b[0] - p[0], 0.0, p[0] - b[2])
    dy = max(b[1] - p[1], 0.0, p[1] - b[3])
    return math.hypot(dx, dy)


def seg_meets_box(s, b):
    """Whether the segment s passes through the box b, shrunk by CROSS_MM."""
    b = (b[0] + CROSS_MM, b[1] + CROSS_MM, b[2] - CROSS_MM, b[3] - CROSS_MM)
    if box_distance(b, s[0]) == 0 or box_distance(b, s[1]) == 0:
        return True
    corners = [(b[0], b[1]), (b[2], b[1]), (b[2], b[3]), (b[0], b[3])]
    return any(segs_meet(s, (corners[k], corners[(k + 1) % 4])) for k in range(4))


def seg_meets_polygon(s, pts):
    """Whether the segment s crosses the filled polygon pts (an arrowhead)."""
    def inside(p):
        signs = [side(pts[k], pts[(k + 1) % len(pts)], p) for k in range(len(pts))]
        return all(v > 0 for v in signs) or all(v < 0 for v in signs)
    if inside(s[0]) or inside(s[1]):
        return True
    return any(segs_meet(s, (pts[k], pts[(k + 1) % len(pts)])) for k in range(len(pts)))


class Drawn:
    """What a reader finds on a sheet: the holes, each number's box, the
    leaders with the hole each stands for, every text's box, the
    arrowheads, the rules of the callouts' boxes and frames."""

    def __init__(self, svg_text):
        self.holes = {}         # index: (x, y, r)
        self.numbers = {}       # index: box
        self.leaders = []       # (seg, own hole or None, kind)
        self.texts = []         # (box, what)
        self.heads = []         # the arrowheads' corners
        self.rules = []         # the boxes and frames of the callouts' faces
        callout_lines = []
        callout_texts = []
        for g in ET.fromstring(svg_text).iter("{http://www.w3.org/2000/svg}g"):
            cls = g.get("class")
            for e in g:
                tag = e.tag.split("}")[1]
                if tag == "circle" and "hole" in (e.get("class") or "").split():
                    self.holes[int(e.get("data-index"))] = tuple(float(e.get(k)) for k in ("cx", "cy", "r"))
                elif tag == "text":
                    b = self.text_box(e)
                    self.texts.append((b, cls + " " + (e.text or "")))
                    if cls == "hole-numbers":
                        self.numbers[int(e.get("data-index"))] = b
                    elif cls == "callouts":
                        callout_texts.append((b, e.get("data-index")))
                elif tag == "line" and cls in ("hole-numbers", "callouts"):
                    s = ((float(e.get("x1")), float(e.get("y1"))), (float(e.get("x2")), float(e.get("y2"))))
                    if cls == "hole-numbers":
                        self.leaders.append((s, int(e.get("data-index")), "number"))
                    elif e.get("class"):
                        self.rules.append(s)
                    else:
                        callout_lines.append(s)
                elif tag == "polygon" and (cls == "callouts" or e.get("class") == "axis"):
                    self.heads.append([tuple(float(v) for v in p.split(",")) for p in e.get("points").split()])
        # a callout's leader runs from what it points at to its text
        for s in callout_lines:
            b, index = min(callout_texts, key=lambda t: box_distance(t[0], s[1]))
            self.leaders.append((s, None if index is None else int(index), "callout"))

    @staticmethod
    def text_box(e):
        x, y, size = float(e.get("x")), float(e.get("y")), float(e.get("font-size"))
        w = float(e.get("textLength"))
        anchor = e.get("text-anchor") or "start"
        x0 = x - (w / 2 if anchor == "middle" else w if anchor == "end" else 0.0)
        return (x0, y - ASCENT * size, x0 + w, y + DESCENT * size)


def nearest_hole(holes, p):
    """The hole whose outline is nearest p."""
    return min(holes, key=lambda i: math.hypot(p[0] - holes[i][0], p[1] - holes[i][1]) - holes[i][2])


def on_outline(hole, p, tolerance):
    return abs(math.hypot(p[0] - hole[0], p[1] - hole[1]) - hole[2]) < tolerance


class NumbersTest(consumer.DrawTest):

    zolt = None             # set by main()
    zolt_fit = None

    def report_of(self, how):
        """Writes the data file of how and has zolt or zolt-fit lay it out;
        returns the report."""
        if "report" in how:
            return how["report"]
        with open(self.path("ZOLT.DAT"), "w") as f:
            if how["data"] is None:
                with open(os.path.join(self.source_dir, "examples", "ZOLT.DAT")) as sample:
                    f.write(sample.read())
            else:
                f.write(data_file(how["data"]))
        if "zolt" in how:
            args, answers = [self.zolt], how["zolt"]
        else:
            args, answers = [self.zolt_fit, "ZOLT.DAT", "--spacing", how["fit"]], ""
        run = subprocess.run(args, cwd=self.dir, input=answers, capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(self.path("ZOLT.OUT")) as f:
            return f.read()

    def check_numbers(self, name, holes, numbers, leaders, touch):
        """Each number stands nearer its own hole's outline than any other's,
        or a leader joins it to its own hole's outline."""
        self.assertEqual(sorted(numbers), sorted(holes), name)
        for i, b in numbers.items():
            middle = ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)
            if nearest_hole(holes, middle) == i:
                continue
            joined = [s for s, own, _ in leaders if own == i and on_outline(holes[i], s[0], touch[0])
                      and box_distance(b, s[1]) < touch[1]]
            self.assertTrue(joined, "%s: number %d at (%.2f, %.2f) stands nearer hole %d, with no leader"
                            % (name, i, middle[0], middle[1], nearest_hole(holes, middle)))

    def check_leaders(self, name, holes, leaders):
        """No two leaders meet; none enters a hole but its own."""
        for k, (s, own, kind) in enumerate(leaders):
            for t, own_t, kind_t in leaders[k + 1:]:
                self.assertFalse(segs_meet(s, t), "%s: the %s leader of %s meets the %s leader of %s"
                                 % (name, kind, own, kind_t, own_t))
            for j, (x, y, r) in holes.items():
                if j != own:
                    self.assertGreaterEqual(seg_point_distance(s, (x, y)), r - CROSS_MM,
                                            "%s: the %s leader of %s enters hole %d" % (name, kind, own, j))

    def check_sheet(self, name, d):
        self.check_numbers(name, d.holes, d.numbers, d.leaders, (ON_OUTLINE_MM, TOUCH_MM))
        self.check_leaders(name, d.holes, d.leaders)
        for s, own, kind in d.leaders:
            mine = d.numbers.get(own) if kind == "number" else None
            for b, what in d.texts:
                if b == mine or (kind == "callout" and box_distance(b, s[1]) < TOUCH_MM):
                    continue        # its own text, where it ends
                self.assertFalse(seg_meets_box(s, b), "%s: the %s leader of %s crosses the text %r"
                                 % (name, kind, own, what))
            for r in d.rules:
                if kind == "callout" and seg_point_distance(r, s[1]) < TOUCH_MM:
                    continue        # its own face, where it ends
                self.assertFalse(segs_meet(s, r), "%s: the %s leader of %s crosses a callout's frame at %s"
                                 % (name, kind, own, r[0]))
            for h in d.heads:
                if kind == "callout" and math.hypot(h[0][0] - s[0][0], h[0][1] - s[0][1]) < CROSS_MM:
                    continue        # its own arrowhead
                self.assertFalse(seg_meets_polygon(s, h), "%s: the %s leader of %s crosses an arrowhead at %s"
                                 % (name, kind, own, h[0]))
        # the bolt circle's arrow lands outside every hole
        tips = [s[0] for s, own, kind in d.leaders if kind == "callout" and own is None]
        self.assertEqual(len(tips), 1, name)
        for j, (x, y, r) in d.holes.items():
            self.assertGreater(math.hypot(tips[0][0] - x, tips[0][1] - y), r,
                               "%s: the bolt circle's arrow tip lies in hole %d" % (name, j))

    def check_dxf(self, name, doc):
        """The DXF's numbers and leaders, in work coordinates."""
        msp = doc.modelspace()
        holes = {i: (c.dxf.center.x, c.dxf.center.y, c.dxf.radius)
                 for i, c in enumerate(e for e in msp.query("CIRCLE") if e.dxf.layer in ("HOLES", "OVERLAP"))}
        texts = list(msp.query("TEXT[layer=='NUMBERS']"))
        height = texts[0].dxf.height
        numbers = {}
        for t in texts:
            x, y = t.dxf.align_point.x, t.dxf.align_point.y
            half = len(t.dxf.text) * 0.3 * height
            numbers[int(t.dxf.text)] = (x - half, y - height / 2, x + half, y + height / 2)
        leaders = []
        for e in msp.query("LINE[layer=='NUMBERS']"):
            s = ((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y))
            leaders.append((s, nearest_hole(holes, s[0]), "number"))
        self.check_numbers(name + " (DXF)", holes, numbers, leaders, (height * 0.02, height))
        self.check_leaders(name + " (DXF)", holes, leaders)

    def test_numbers_and_leaders(self):
        for name, how, options in RINGS:
            with self.subTest(ring=name):
                report = self.report_of(how)
                self.draw(report, "sheet.svg", *options)
                with open(self.path("sheet.svg")) as f:
                    d = Drawn(f.read())
                self.check_sheet(name, d)
                self.draw(report, "part.dxf", *[o for o in options if o not in ("--paper", "a3")])
                self.check_dxf(name, ezdxf.readfile(self.path("part.dxf")))

    def test_legibility_warning(self):
        # 100 holes of 1.1 to 2 mm 0.1 apart: on A4 at 1:1 too small to
        # number legibly, their numbers packed about them as they fit
        dense = consumer.golden_report(self.source_dir, "exactly_100_values")
        err = self.draw(dense, "sheet.svg", "--units", "mm")
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, err)
        m = WARNING.match(lines[0])
        self.assertIsNotNone(m, err)
        # the paper it names numbers it legibly, and says nothing
        err = self.draw(dense, "sheet.svg", "--units", "mm", "--paper", m.group(1))
        self.assertEqual(err, "")
        with open(self.path("sheet.svg")) as f:
            d = Drawn(f.read())
        self.assertGreaterEqual(min(r for _, _, r in d.holes.values()) * 2, LEGIBLE_HOLE_MM)
        # an ordinary ring gets no warning
        self.assertEqual(self.draw(self.report_of(SAMPLE), "sheet.svg", "--units", "in"), "")


def main():
    if len(sys.argv) != 5:
        print("usage: " + sys.argv[0] + " ZOLT_DRAW SOURCE_DIR ZOLT ZOLT_FIT", file=sys.stderr)
        sys.exit(2)
    NumbersTest.zolt = os.path.abspath(sys.argv[3])
    NumbersTest.zolt_fit = os.path.abspath(sys.argv[4])
    del sys.argv[3:]
    consumer.main()


if __name__ == "__main__":
    main()
