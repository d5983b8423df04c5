"""What the page's tests share: the command line, the native programs run on
the same files, and a test case that drives the page in headless Chromium
as a user would.

usage: <test>.py --page zolt.html --zolt ZOLT --fit ZOLT_FIT --draw ZOLT_DRAW
                 --gcode ZOLT_GCODE --golden DIR --sample ZOLT.DAT
                 --work DIR [--docs-screenshot PNG] [--axe axe.min.js]
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "support")]
import cdp  # noqa: E402
import chromium  # noqa: E402

ARGS = None
DESKTOP = (1280, 900)
PHONE = (390, 844)
NATIVE_TIMEOUT_S = 30
GCODE_BASE = {"gcode-units": "mm", "gcode-depth": "0.7", "gcode-feed": "100", "gcode-spindle": "1200"}
GCODE_BASE_ARGS = ["--units", "mm", "--depth", "0.7", "--feed", "100", "--spindle", "1200"]
MEASURED_ACROSS = {"spacing-measure": "web"}    # the page runs zolt-fit --web
REFUSED = b"Try again, dummy.\n\a"      # zolt's refusal of a diameter, then its question again
SVG_NS = {"s": "http://www.w3.org/2000/svg"}

OUTLINE_SLACK_PX = 3    # how far from its circle a hole's outline may be found
OUTLINE_POINTS = 16     # points checked around each hole, every one of them


class Case:
    """A row of a table: a data file and the lines typed, spacing first.

    golden: a case of tests/golden whose before/ZOLT.DAT and answers.txt the
    row takes (the page opens the file through its file chooser, so its
    bytes go to zolt unchanged); data: the text typed into the editor, or,
    with as_file, the bytes of a file opened.
    """

    def __init__(self, name, why, golden=None, data=None, answers=None, as_file=False):
        self.name, self.why, self.golden = name, why, golden
        self.golden_console = None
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
            self.data = data if isinstance(data, bytes) else data.encode("ascii")
            self.answers = answers
            self.data_path = None
            if as_file:
                fd, self.data_path = tempfile.mkstemp(prefix=name + "-", suffix=".DAT", dir=ARGS.scratch)
                with os.fdopen(fd, "wb") as f:
                    f.write(self.data)

    def steps(self):
        """The answers the page's fields hold at each step: the spacing,
        then each diameter in turn in the diameter field."""
        return [[self.answers[0], d] for d in (self.answers[1:] or [""])]


def file_url(path):
    return "file://" + os.path.abspath(path)


def run_native(argv, folder, stdin=b""):
    p = subprocess.run(argv, cwd=folder, input=stdin, capture_output=True,
                       timeout=NATIVE_TIMEOUT_S)
    return p.returncode, p.stdout, p.stderr


def read(path):
    with open(path, "rb") as f:
        return f.read()


def read_if(path):
    return read(path) if os.path.exists(path) else None


class Native:
    """What the native programs make of a data file and two answers, the
    fields of the page: zolt's output and report, and what the page must
    show of them; zolt-draw's drawings and zolt-gcode's program on demand.

    A refused diameter: with its input at an end, zolt takes its default at
    the question it asks again, where the page stops and waits (shown)."""

    def __init__(self, data, answers, work):
        self.dir = tempfile.mkdtemp(prefix="native-", dir=work)
        with open(os.path.join(self.dir, "ZOLT.DAT"), "wb") as f:
            f.write(data)
        self.answers = answers
        typed = "".join(a + "\n" for a in answers).encode("latin-1")
        self.status, self.console, _ = run_native([ARGS.zolt], self.dir, typed)
        self.refused = REFUSED in self.console
        if self.refused:
            asked = self.console.index(REFUSED) + len(REFUSED)
            self.shown = self.console[:self.console.index(b"? ", asked) + 2]
            self.report = None
        else:
            self.shown = self.console
            self.report = read_if(os.path.join(self.dir, "ZOLT.OUT")) if self.status == 0 else None

    def draw(self, name, options=()):
        """zolt-draw's run on the report: (status, bytes written, stderr)."""
        path = os.path.join(self.dir, name)
        if os.path.exists(path):
            os.remove(path)
        status, _, err = run_native([ARGS.draw, "ZOLT.OUT", "-o", name] + list(options), self.dir)
        return status, read_if(path), err

    def gcode(self, options):
        path = os.path.join(self.dir, "ZOLT.NGC")
        if os.path.exists(path):
            os.remove(path)
        status, _, err = run_native([ARGS.gcode, "ZOLT.OUT", "-o", "ZOLT.NGC"] + list(options), self.dir)
        return status, read_if(path), err

    def programs(self, options, name):
        """zolt-gcode's run on the report, its program named `name`:
        (status, [(name, bytes)] in the order to run them, stderr). On Grbl,
        without --one-program, the programs are the files it names on its
        standard output, a tool each."""
        folder = tempfile.mkdtemp(prefix="gcode-", dir=self.dir)
        for f in ("ZOLT.OUT", "ZOLT.DAT"):
            shutil.copy(os.path.join(self.dir, f), folder)
        status, out, err = run_native([ARGS.gcode, "ZOLT.OUT", "-o", name] + list(options), folder)
        per_tool = "grbl" in options and "--one-program" not in options
        names = out.decode("ascii").split() if per_tool else [name]
        written = [(n, read(os.path.join(folder, n))) for n in names] if status == 0 else []
        return status, written, err


class NativeFit(Native):
    """What native zolt-fit makes of a data file, the spacing measured
    straight across and the diameter, as the page's fields hold them: its
    command line after its name (each field left out when empty, as the
    page documents), its lines and its report; zolt-draw's and zolt-gcode's
    runs on that report as for zolt's."""

    def __init__(self, data, spacing, diameter, work):
        self.dir = tempfile.mkdtemp(prefix="native-fit-", dir=work)
        with open(os.path.join(self.dir, "ZOLT.DAT"), "wb") as f:
            f.write(data)
        self.args = ["ZOLT.DAT"] + (["--spacing", spacing] if spacing else []) + ["--web"] \
            + (["--bcd", diameter] if diameter else []) + ["-o", "ZOLT.OUT"]
        self.status, self.stdout, self.stderr = run_native([ARGS.fit] + self.args, self.dir)
        self.report = read_if(os.path.join(self.dir, "ZOLT.OUT")) if self.status == 0 else None

    def fit_file(self, name):
        """What zolt-fit writes of the same words into `name`, whose ending
        chooses the format (ZOLT-FIT.JSON, ZOLT-FIT.CSV): its bytes, or None."""
        status, _, _ = run_native([ARGS.fit] + self.args[:-1] + [name], self.dir)
        return read_if(os.path.join(self.dir, name)) if status == 0 else None


class PageCase(unittest.TestCase):
    """A browser for the class; each test opens its pages, each in a fresh
    browser context, and they are closed after it."""

    @classmethod
    def setUpClass(cls):
        os.makedirs(ARGS.work, exist_ok=True)
        cls.work = tempfile.mkdtemp(prefix="run-", dir=ARGS.work)
        cls.browser = cdp.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.pages = []

    def tearDown(self):
        for page in self.pages:
            page.close()

    # ---- driving the page ----

    def open_page(self, size=DESKTOP, mobile=False, url=None, context=None):
        page = cdp.Page(self.browser, size[0], size[1], mobile, context)
        self.pages.append(page)
        page.open(url or file_url(ARGS.page))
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

    def value(self, page, element_id):
        return page.eval("document.getElementById('%s').value" % element_id)

    def shown(self, page, element_id):
        """Whether an element takes up room on the page."""
        return page.eval("document.getElementById('%s').getClientRects().length > 0" % element_id)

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

    def answer(self, page, element_id, text):
        """Types an answer and presses Enter; returns once its run is shown."""
        self.replace_text(page, element_id, text)
        self.press_enter(page)

    def set_fields(self, page, values):
        """Gives fields their values at once ({id: text, or True/False for a
        box}), as if typed, and waits for the run they start."""
        before = self.runs(page)
        page.eval("""((values) => {
            for (const [id, v] of Object.entries(values)) {
                const e = document.getElementById(id);
                if (e.type === 'checkbox') e.checked = v; else e.value = v;
                e.dispatchEvent(new Event('input', { bubbles: true }));
            }
        })(%s)""" % json_text(values))
        self.settle(page, before)

    def clear_options(self, page):
        """Every option's field empty, every box clear."""
        values = page.eval("""[...document.querySelectorAll('#draw-fields input, #draw-fields select,'
                               + ' #gcode-fields input, #gcode-fields select')]
                              .map(e => [e.id, e.type === 'checkbox' ? false : ''])""")
        self.set_fields(page, dict(values))

    def give_data(self, page, case):
        """The row's data file: opened through the file chooser, or typed."""
        before = self.runs(page)
        if case.data_path:
            self.choose_file(page, case.data_path)
        else:
            self.replace_text(page, "data", case.data.decode("ascii"))
        self.settle(page, before)

    def choose_file(self, page, path):
        doc = page.call("DOM.getDocument")["root"]["nodeId"]
        node = page.call("DOM.querySelector", {"nodeId": doc, "selector": "#data-file"})["nodeId"]
        page.call("DOM.setFileInputFiles", {"nodeId": node, "files": [path]})

    def download(self, page, link_id, folder):
        """Follows a download link by keyboard; returns the name and bytes saved."""
        # a link without its bytes begins no download, which would be waited for
        self.assertTrue(self.offered(page, link_id), link_id + " is not offered")
        os.makedirs(folder, exist_ok=True)
        self.browser.call("Browser.setDownloadBehavior",
                          {"behavior": "allow", "downloadPath": folder, "eventsEnabled": True,
                           "browserContextId": page.context})
        self.focus(page, link_id)
        page.key("Enter", "Enter", 13, "\r")
        begun = self.browser.wait_event("Browser.downloadWillBegin")
        self.browser.wait_event("Browser.downloadProgress",
                                lambda p: p["guid"] == begun["guid"] and p["state"] == "completed")
        path = os.path.join(folder, begun["suggestedFilename"])
        with open(path, "rb") as f:
            got = f.read()
        os.remove(path)
        return begun["suggestedFilename"], got

    def lines_in(self, page, element_id):
        """The lines a program said, as the page shows them in a box."""
        return page.eval("[...document.getElementById('%s').querySelectorAll('p')].map(p => p.textContent)"
                         % element_id)

    def offered(self, page, link_id):
        return page.eval("document.getElementById('%s').hasAttribute('href')" % link_id)

    def fields_answers(self, page):
        return [self.value(page, "spacing"), self.value(page, "diameter")]

    def check_zolt(self, page, native, what):
        """The page shows what native zolt did with the same data and answers."""
        self.assertEqual(self.bytes_of(page, "transcript"), native.shown, what + ": the console")
        if native.report is not None:
            self.assertEqual(self.bytes_of(page, "report"), native.report, what + ": the report")
            self.assertTrue(self.offered(page, "get-report"), what + ": ZOLT.OUT offered")
        else:
            self.assertEqual(self.text(page, "report"), "", what + ": no report")
            for link in ("get-report", "get-svg", "get-dxf", "get-csv", "get-cut-dxf", "get-cut-svg", "get-gcode",
                         "get-fit-json", "get-fit-csv"):
                self.assertFalse(self.offered(page, link), what + ": %s withheld" % link)
            self.assertFalse(self.shown(page, "drawing"), what + ": no picture, not even a broken one")
        if native.refused:
            self.assertFalse(page.eval("document.getElementById('refusal').hidden"), what + ": the refusal")
            self.assertEqual(self.bytes_of(page, "refusal"),
                             native.shown[native.shown.rindex(b"bcd must be"):], what + ": zolt's own lines")


def json_text(value):
    return json.dumps(value)


def check_pixels(test, shot, rect, svg_bytes, draw_stderr):
    """Every hole of zolt-draw's SVG is drawn at its place in the picture at
    rect (x, y, width, height, in the image's pixels), red when it overlaps;
    returns how many holes overlap."""
    svg = ET.fromstring(svg_bytes)
    vb = [float(v) for v in svg.get("viewBox").split()]
    scale = rect[2] / vb[2]                 # image pixels per unit of the sheet
    test.assertAlmostEqual(rect[3], vb[3] * scale, delta=1.5, msg="the drawing keeps its shape")
    overlapping = set()
    for line in draw_stderr.decode("latin-1").split("\n"):
        m = re.search(r"holes (\d+) and (\d+) overlap", line)
        if m:
            overlapping |= {int(m.group(1)), int(m.group(2))}
    img = Image.open(shot).convert("RGB")
    px = img.load()
    holes = [c for c in svg.iterfind(".//s:circle", SVG_NS) if "hole" in c.get("class", "").split()]
    test.assertGreater(len(holes), 0)
    for c in holes:
        i = int(c.get("data-index"))
        cx = rect[0] + float(c.get("cx")) * scale
        cy = rect[1] + float(c.get("cy")) * scale
        r = float(c.get("r")) * scale
        want = chromium.red if i in overlapping else chromium.dark
        test.assertEqual(chromium.outline_share(px, img.size, cx, cy, r, want, OUTLINE_POINTS, OUTLINE_SLACK_PX), 1,
                         "hole %d's outline about (%.0f, %.0f) in %s" % (i, cx, cy, os.path.basename(shot)))
    # the paper between the page's edge and the frame is white
    margin = vb[3] * 0.02 * scale           # inside the 10 mm band, clear of the frame
    for fx in (0.1, 0.5, 0.9):
        x = rect[0] + rect[2] * fx
        for y in (rect[1] + margin, rect[1] + rect[3] - margin):
            test.assertTrue(chromium.white(px[int(x), int(y)]), "paper at (%d, %d)" % (x, y))
    return len(overlapping)


def main():
    global ARGS
    ap = argparse.ArgumentParser()
    for name in ("page", "zolt", "fit", "draw", "gcode", "golden", "sample", "work"):
        ap.add_argument("--" + name, required=True)
    ap.add_argument("--docs-screenshot")
    ap.add_argument("--axe")
    ARGS, rest = ap.parse_known_args()
    for name in ("page", "zolt", "fit", "draw", "gcode", "golden", "sample", "work", "docs_screenshot", "axe"):
        if getattr(ARGS, name):
            setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    if not os.path.exists(ARGS.page):
        sys.exit("%s is missing: cmake --build <build> --target web" % ARGS.page)
    # the files the tables' rows are opened from, gone with the run
    os.makedirs(ARGS.work, exist_ok=True)
    ARGS.scratch = tempfile.mkdtemp(prefix="files-", dir=ARGS.work)
    try:
        run = unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2, exit=False)
    finally:
        shutil.rmtree(ARGS.scratch, ignore_errors=True)
    sys.exit(0 if run.result.wasSuccessful() else 1)


def words(text):
    return re.findall(r"\S+", text)
