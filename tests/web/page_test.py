#!/usr/bin/python3
"""zolt's page, opened from disk in headless Chromium and driven as a user
would, against the native programs run on the same files in the same test.

usage: page_test.py --page zolt.html --zolt ZOLT --draw ZOLT_DRAW
                    --gcode ZOLT_GCODE --golden DIR --sample ZOLT.DAT
                    --work DIR [--docs-screenshot PNG]

With ZOLT_UPDATE_SCREENSHOT=1 the screenshot of the opening page is also
written to --docs-screenshot (the picture in docs/page.md).
"""
import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

ARGS = None
DESKTOP = (1280, 900)
PHONE = (390, 844)
NATIVE_TIMEOUT_S = 30

# Colours of the screenshot, 0..255 a channel.
DARK_MAX = 110          # every channel at most this: a black line, antialiased
WHITE_MIN = 245         # every channel at least this: the paper
RED_MIN, RED_OTHER_MAX = 150, 100
OUTLINE_SLACK_PX = 2.5  # how far from its circle a hole's outline may be found
OUTLINE_POINTS = 16     # points checked around each hole
DOCS_COLOURS = 64       # in docs/page.md's screenshot


class Case:
    """A row of the table: a data file and the lines typed, spacing first.

    golden: a case of tests/golden whose before/ZOLT.DAT and answers.txt the
    row takes (the page opens the file through its file chooser, so its
    bytes go to zolt unchanged); data: the text typed into the editor.
    """

    def __init__(self, name, why, golden=None, data=None, answers=None):
        self.name, self.why, self.golden = name, why, golden
        if golden:
            folder = os.path.join(ARGS.golden, golden)
            self.data_path = os.path.join(folder, "before", "ZOLT.DAT")
            with open(self.data_path, "rb") as f:
                self.data = f.read()
            with open(os.path.join(folder, "answers.txt"), "rb") as f:
                typed = f.read().decode("ascii")
            assert typed.endswith("\n"), golden + ": every answer must end its line"
            self.answers = typed[:-1].split("\n")
            with open(os.path.join(folder, "console.txt"), "rb") as f:
                self.golden_console = f.read()
        else:
            self.data_path = None
            self.data = data.encode("ascii")
            self.answers = answers
            self.golden_console = None


def cases():
    return [
        Case("sample", "the sample with Enter at both prompts: the page as it opens",
             golden="sample_defaults"),
        Case("ten_twenty_ten", "10/20/10 on a bcd of 100: the report in zolt(1)",
             golden="three_holes_bcd_100"),
        Case("refused_then_accepted", "three refused diameters, each with its bell, then one taken",
             golden="refused_answers"),
        Case("overlap", "20/5/5/5 at spacing 1: zolt's warning and bell, zolt-draw's warnings",
             data="STARTOFDATA\n20\n5\n5\n5\n", answers=["1", ""]),
        Case("value_out_of_range", "a data file error, shown next to the editor",
             golden="value_out_of_range"),
        Case("no_values", "a data file without values", golden="empty_data_section"),
        Case("raw_bytes", "NUL, 0xFF and CR in the file reach zolt unchanged",
             golden="garbage_data_file"),
        Case("long_answer", "an answer far longer than the C library's buffer",
             golden="long_answer_line"),
    ]


def file_url(path):
    return "file://" + os.path.abspath(path)


def run_native(argv, folder, stdin=b""):
    p = subprocess.run(argv, cwd=folder, input=stdin, capture_output=True,
                       timeout=NATIVE_TIMEOUT_S)
    return p.returncode, p.stdout, p.stderr


def read_if(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        return f.read()


class Native:
    """What the native programs make of a row: zolt's output, its report,
    and zolt-draw's drawings of that report."""

    def __init__(self, case, work):
        self.dir = tempfile.mkdtemp(prefix=case.name + "-", dir=work)
        with open(os.path.join(self.dir, "ZOLT.DAT"), "wb") as f:
            f.write(case.data)
        typed = "".join(a + "\n" for a in case.answers).encode("ascii")
        self.status, self.console, _ = run_native([ARGS.zolt], self.dir, typed)
        self.report = read_if(os.path.join(self.dir, "ZOLT.OUT")) if self.status == 0 else None
        self.svg = self.dxf = self.draw_stderr = None
        if self.report is not None:
            _, _, self.draw_stderr = run_native([ARGS.draw, "ZOLT.OUT", "-o", "ZOLT.SVG"], self.dir)
            run_native([ARGS.draw, "ZOLT.OUT", "-o", "ZOLT.DXF"], self.dir)
            self.svg = read_if(os.path.join(self.dir, "ZOLT.SVG"))
            self.dxf = read_if(os.path.join(self.dir, "ZOLT.DXF"))

    def gcode(self, options):
        _, _, err = run_native([ARGS.gcode, "ZOLT.OUT", "-o", "ZOLT.NGC"] + options, self.dir)
        return read_if(os.path.join(self.dir, "ZOLT.NGC")), err


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(ARGS.work, exist_ok=True)
        cls.work = tempfile.mkdtemp(prefix="run-", dir=ARGS.work)
        cls.browser = cdp.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    # ---- driving the page ----

    def open_page(self, size=DESKTOP, mobile=False):
        page = cdp.Page(self.browser, size[0], size[1], mobile)
        page.open(file_url(ARGS.page))
        self.settle(page, 0)
        return page

    def runs(self, page):
        return int(page.eval("document.body.dataset.runs"))

    def settle(self, page, runs_before):
        """Waits until a run newer than runs_before has shown its results."""
        page.wait_for("document.body.dataset.state === 'failed' || document.body.dataset.state === 'ready'"
                      " && Number(document.body.dataset.runs) > %d" % runs_before, "the page's run")
        if page.eval("document.body.dataset.state") == "failed":
            self.fail(self.text(page, "run-status"))

    def text(self, page, element_id):
        return page.eval("document.getElementById('%s').textContent" % element_id)

    def bytes_of(self, page, element_id):
        """An element's text as the bytes it shows, one character a byte."""
        return self.text(page, element_id).encode("latin-1")

    def focus(self, page, element_id):
        page.eval("(() => { const e = document.getElementById('%s'); e.focus();"
                  " if (e.select) e.select(); })()" % element_id)

    def replace_text(self, page, element_id, text):
        """Types text over what the field holds, as a user does."""
        self.focus(page, element_id)
        if text:
            page.type_text(text)
        else:
            page.key("Backspace", "Backspace", 8)

    def press_enter(self, page):
        before = self.runs(page)
        page.key("Enter", "Enter", 13, "\r")
        self.settle(page, before)

    def give_data(self, page, case):
        before = self.runs(page)
        if case.data_path:
            doc = page.call("DOM.getDocument")["root"]["nodeId"]
            node = page.call("DOM.querySelector", {"nodeId": doc, "selector": "#data-file"})["nodeId"]
            page.call("DOM.setFileInputFiles", {"nodeId": node, "files": [case.data_path]})
        else:
            self.replace_text(page, "data", case.data.decode("ascii"))
        self.settle(page, before)

    def play(self, page, case):
        """Gives the page the row's data file and answers, one by one."""
        self.replace_text(page, "diameter", "")     # no answer left from an earlier row
        self.give_data(page, case)
        self.replace_text(page, "spacing", case.answers[0])
        self.press_enter(page)
        for answer in case.answers[1:]:
            self.replace_text(page, "diameter", answer)
            self.press_enter(page)

    def page_status(self, page):
        m = re.fullmatch(r"zolt ended with status (\d+)\.", self.text(page, "run-status"))
        self.assertIsNotNone(m, "run status: " + self.text(page, "run-status"))
        return int(m.group(1))

    def download(self, page, link_id, folder):
        """Follows a download link by keyboard; returns the bytes saved."""
        os.makedirs(folder, exist_ok=True)
        self.browser.call("Browser.setDownloadBehavior",
                          {"behavior": "allow", "downloadPath": folder, "eventsEnabled": True})
        self.focus(page, link_id)
        page.key("Enter", "Enter", 13, "\r")
        begun = self.browser.wait_event("Browser.downloadWillBegin")
        self.browser.wait_event("Browser.downloadProgress",
                                lambda p: p["guid"] == begun["guid"] and p["state"] == "completed")
        path = os.path.join(folder, begun["suggestedFilename"])
        with open(path, "rb") as f:
            return begun["suggestedFilename"], f.read()

    # ---- the tests ----

    def test_page_equals_native_zolt(self):
        # The rows run one after another in one page: a program whose
        # variables outlived its run would show in the rows after it.
        page = self.open_page()
        for case in cases():
            with self.subTest(case=case.name, why=case.why):
                native = Native(case, self.work)
                self.play(page, case)
                self.assertEqual(self.bytes_of(page, "transcript"), native.console)
                if case.golden_console is not None:
                    self.assertEqual(native.console, case.golden_console, "native zolt and " + case.golden)
                self.assertEqual(self.page_status(page), native.status)
                if native.report is not None:
                    self.assertEqual(self.bytes_of(page, "report"), native.report)
                    warnings = [w for w in native.draw_stderr.decode("latin-1").split("\n") if w]
                    shown = page.eval("[...document.querySelectorAll('#draw-warnings li')]"
                                      ".map(li => li.textContent)")
                    self.assertEqual(shown, warnings)
                else:
                    self.assertEqual(self.text(page, "report"), "")
                    self.assertEqual(page.eval("document.getElementById('get-report').hasAttribute('href')"),
                                     False)
                    self.assertTrue(page.eval("document.getElementById('drawing').hidden"))
                self.check_side_lines(page, case, native)

    def check_side_lines(self, page, case, native):
        """zolt's own lines next to the field they are about."""
        if b"?" not in native.console:      # zolt asked nothing: a data file error
            self.assertEqual(self.bytes_of(page, "data-errors"), native.console)
            self.assertFalse(page.eval("document.getElementById('data-errors').hidden"))
        else:
            self.assertTrue(page.eval("document.getElementById('data-errors').hidden"))
            m = re.search(rb"Minimum bolt circle diameter = [^\n]*", native.console)
            self.assertEqual(self.bytes_of(page, "minimum"), m.group(0))
        # a bell is shown by a mark that keeps its byte
        bells = page.eval("[...document.querySelectorAll('#transcript .bell')].map(b => "
                          "[b.textContent, getComputedStyle(b, '::before').content, b.getBoundingClientRect().width])")
        self.assertEqual(len(bells), native.console.count(b"\a"))
        for text, mark, width in bells:
            self.assertEqual(text, "\a")
            self.assertEqual(mark, '"BEL"')
            self.assertGreater(width, 0)

    def test_readme_run(self):
        """The README's run of the sample, typed into the fields: 0.125, then
        1.6, refused, then 1.75."""
        page = self.open_page()
        # the minimum follows the spacing as it is typed, without Enter
        before = self.runs(page)
        self.replace_text(page, "spacing", "0.125")
        self.settle(page, before)
        self.assertEqual(self.text(page, "minimum"), "Minimum bolt circle diameter = 1.6065")
        self.assertEqual(page.eval("document.getElementById('diameter').placeholder"), "1.606475535")
        self.replace_text(page, "diameter", "1.6")
        self.press_enter(page)
        self.assertEqual(self.bytes_of(page, "refusal"),
                         b"bcd must be >= 1.6065\nTry again, dummy.\n\aDesired bolt circle diameter [1.606475535] ? ")
        self.assertEqual(self.text(page, "run-status"),
                         "zolt refused the diameter and asks again: type the next answer.")
        self.assertEqual(page.eval("document.getElementById('diameter').value"), "", "ready for the next try")
        self.assertEqual(self.text(page, "report"), "")
        self.assertTrue(page.eval("document.getElementById('drawing').hidden"))
        # the console stops where zolt waits for the next answer
        shown = self.bytes_of(page, "transcript")
        self.assertTrue(shown.endswith(b"\aDesired bolt circle diameter [1.606475535] ? "), shown)
        self.replace_text(page, "diameter", "1.75")
        self.press_enter(page)
        self.assertTrue(page.eval("document.getElementById('refusal').hidden"))
        shown = self.bytes_of(page, "transcript")
        self.assertIn(b"Try again, dummy.\n\aDesired bolt circle diameter [1.606475535] ? "
                      b"For a bcd = 1.7500, the hole-to-hole spacing will be 0.1830\n", shown)
        self.assertTrue(self.bytes_of(page, "report").startswith(b"Bolt circle diameter = 1.7500\n"))
        # what was typed stands after its prompt, drawn by the style alone
        typed = page.eval("[...document.querySelectorAll('#transcript .answer-mark')]"
                          ".map(a => getComputedStyle(a, '::after').content)")
        self.assertEqual(typed, ['"%s\\a "' % a for a in ("0.125", "1.6", "1.75")])  # \a : a line end

    def test_dropped_file(self):
        """A file dropped on the editor goes to zolt byte for byte."""
        case = Case("dropped", "", golden="value_out_of_range")
        page = self.open_page()
        before = self.runs(page)
        page.eval("""(() => {
            const t = new DataTransfer();
            t.items.add(new File([new Uint8Array(%s)], 'PART.DAT'));
            document.getElementById('data').dispatchEvent(
                new DragEvent('drop', {dataTransfer: t, bubbles: true, cancelable: true}));
        })()""" % list(case.data))
        self.settle(page, before)
        self.assertEqual(self.bytes_of(page, "data-errors"), case.golden_console)
        self.assertIn("PART.DAT", self.text(page, "data-source"))

    def test_downloads_equal_native_outputs(self):
        page = self.open_page()
        for case in [c for c in cases() if c.name in ("sample", "ten_twenty_ten", "overlap")]:
            with self.subTest(case=case.name):
                native = Native(case, self.work)
                self.play(page, case)
                folder = os.path.join(self.work, "downloads-" + case.name)
                for link, name, expected in [("get-report", "ZOLT.OUT", native.report),
                                             ("get-svg", "ZOLT.SVG", native.svg),
                                             ("get-dxf", "ZOLT.DXF", native.dxf)]:
                    got_name, got = self.download(page, link, folder)
                    self.assertEqual(got_name, name)
                    self.assertEqual(got, expected, name)
                drilled = self.check_gcode(page, native, folder)
                self.assertEqual(drilled, case.name != "overlap", "zolt-gcode refuses overlapping holes")

    def check_gcode(self, page, native, folder):
        """Asks the page for G-code; its messages and download must be the
        native zolt-gcode's. Returns whether a program was written."""
        options = [("gcode-units", "mm"), ("gcode-depth", "5"), ("gcode-feed", "100")]
        before = self.runs(page)
        page.eval("document.getElementById('gcode-units').value = 'mm';"
                  "document.getElementById('gcode-units').dispatchEvent(new Event('input'))")
        for element_id, value in options[1:]:
            self.replace_text(page, element_id, value)
        self.settle(page, before)
        expected, err = native.gcode(["--units", "mm", "--depth", "5", "--feed", "100"])
        self.assertEqual(self.bytes_of(page, "gcode-messages"), err, "zolt-gcode's messages")
        if expected is None:
            self.assertFalse(page.eval("document.getElementById('get-gcode').hasAttribute('href')"))
            return False
        name, got = self.download(page, "get-gcode", folder)
        self.assertEqual(name, "ZOLT.NGC")
        self.assertEqual(got, expected)
        return True

    def test_drawing_on_screen(self):
        page = self.open_page()
        for case in [c for c in cases() if c.name in ("sample", "overlap")]:
            with self.subTest(case=case.name):
                native = Native(case, self.work)
                self.play(page, case)
                shot = os.path.join(self.work, "page-%s.png" % case.name)
                page.eval("document.getElementById('drawing').decode()")
                page.screenshot(shot)
                rect = page.eval("(() => { const r = document.getElementById('drawing').getBoundingClientRect();"
                                 " return [r.left + scrollX, r.top + scrollY, r.width, r.height]; })()")
                overlapping = self.check_pixels(shot, rect, native)
                if case.name == "overlap":
                    self.assertGreater(overlapping, 0, "red holes were looked for")

    def check_pixels(self, shot, rect, native):
        svg = ET.fromstring(native.svg)
        vb = [float(v) for v in svg.get("viewBox").split()]
        scale = rect[2] / vb[2]                 # screen pixels per millimetre of the page
        self.assertAlmostEqual(rect[3], vb[3] * scale, delta=1.5, msg="the drawing keeps its shape")
        overlapping = set()
        for line in native.draw_stderr.decode("latin-1").split("\n"):
            m = re.search(r"holes (\d+) and (\d+) overlap", line)
            if m:
                overlapping |= {int(m.group(1)), int(m.group(2))}
        img = Image.open(shot).convert("RGB")
        px = img.load()

        def near(x, y, want):
            reach = int(OUTLINE_SLACK_PX + 0.5)
            for dx in range(-reach, reach + 1):
                for dy in range(-reach, reach + 1):
                    if want(px[int(round(x)) + dx, int(round(y)) + dy]):
                        return True
            return False

        dark = lambda p: max(p) <= DARK_MAX
        red = lambda p: p[0] >= RED_MIN and p[1] <= RED_OTHER_MAX and p[2] <= RED_OTHER_MAX
        ns = {"s": "http://www.w3.org/2000/svg"}
        holes = [c for c in svg.iterfind(".//s:circle", ns) if "hole" in c.get("class", "").split()]
        self.assertGreater(len(holes), 0)
        for c in holes:
            i = int(c.get("data-index"))
            cx = rect[0] + float(c.get("cx")) * scale
            cy = rect[1] + float(c.get("cy")) * scale
            r = float(c.get("r")) * scale
            want = red if i in overlapping else dark
            for k in range(OUTLINE_POINTS):
                a = 2 * math.pi * k / OUTLINE_POINTS
                x, y = cx + r * math.cos(a), cy + r * math.sin(a)
                self.assertTrue(near(x, y, want), "hole %d's outline at (%.0f, %.0f) in %s"
                                % (i, x, y, os.path.basename(shot)))
        # the paper between the page's edge and the frame is white
        margin = vb[3] * 0.02 * scale           # inside the 10 mm band, clear of the frame
        for fx in (0.1, 0.5, 0.9):
            x = rect[0] + rect[2] * fx
            for y in (rect[1] + margin, rect[1] + rect[3] - margin):
                self.assertGreaterEqual(min(px[int(x), int(y)]), WHITE_MIN, "paper at (%d, %d)" % (x, y))
        return len(overlapping)

    def test_opening_page(self):
        page = self.open_page()
        self.assertEqual(page.eval("document.getElementById('data').value").encode("ascii"),
                         open(ARGS.sample, "rb").read(), "the editor holds the sample")
        native = Native(Case("opening", "", data=open(ARGS.sample).read(), answers=["", ""]), self.work)
        self.assertEqual(self.bytes_of(page, "transcript"), native.console)
        self.assertEqual(self.bytes_of(page, "report"), native.report)
        self.assertFalse(page.eval("document.getElementById('drawing').hidden"))
        page.eval("document.getElementById('drawing').decode()")
        shot = os.path.join(self.work, "page.png")
        page.call("Emulation.setDeviceMetricsOverride",
                  {"width": DESKTOP[0], "height": DESKTOP[1], "deviceScaleFactor": 1, "mobile": False})
        page.screenshot(shot)
        if os.environ.get("ZOLT_UPDATE_SCREENSHOT") == "1" and ARGS.docs_screenshot:
            # a palette of a few colours keeps docs/page.md's picture small
            Image.open(shot).convert("RGB").quantize(colors=DOCS_COLOURS).save(ARGS.docs_screenshot, optimize=True)
        # nothing but the page itself was loaded: no network
        for url in self.browser.requests:
            self.assertRegex(url, r"^(file|data|blob):", "a request left the page")

    def test_phone_sized_screen(self):
        page = self.open_page(PHONE, mobile=True)
        width = page.eval("document.documentElement.scrollWidth")
        self.assertLessEqual(width, PHONE[0], "the page scrolls sideways")
        for element_id in ("data", "data-file", "spacing", "diameter", "transcript", "report", "drawing",
                           "get-report", "get-svg", "get-dxf"):
            r = page.eval("(() => { const r = document.getElementById('%s').getBoundingClientRect();"
                          " return [r.left, r.right, r.width]; })()" % element_id)
            self.assertGreaterEqual(r[0], 0, element_id)
            self.assertLessEqual(r[1], PHONE[0], element_id)
        self.assertGreater(page.eval("document.getElementById('drawing').getBoundingClientRect().width"), 300)

    def test_keyboard_alone(self):
        page = self.open_page()
        seen = []
        for _ in range(14):
            page.key("Tab", "Tab", 9)
            seen.append(page.eval("""(() => {
                const e = document.activeElement;
                // the file chooser is hidden; its label shows the focus
                const shown = e.id === 'data-file' ? document.querySelector('label[for=data-file]') : e;
                return [e.id || e.textContent.trim(), getComputedStyle(shown).outlineStyle]; })()"""))
        wanted = ["data", "data-file", "spacing", "Answer", "diameter", "Answer", "transcript", "report",
                  "get-report", "get-svg", "get-dxf"]
        self.assertEqual([name for name, _ in seen[:len(wanted)]], wanted)
        for name, outline in seen[:len(wanted)]:
            self.assertNotEqual(outline, "none", name + " shows no focus")


def main():
    global ARGS
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", required=True)
    ap.add_argument("--zolt", required=True)
    ap.add_argument("--draw", required=True)
    ap.add_argument("--gcode", required=True)
    ap.add_argument("--golden", required=True)
    ap.add_argument("--sample", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--docs-screenshot")
    ARGS, rest = ap.parse_known_args()
    for name in ("page", "zolt", "draw", "gcode", "golden", "sample", "work", "docs_screenshot"):
        if getattr(ARGS, name):
            setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    if not os.path.exists(ARGS.page):
        sys.exit("%s is missing: cmake --build <build> --target web" % ARGS.page)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
