#!/usr/bin/python3
"""zolt's page, opened from disk in headless Chromium and driven as a user
would, against the native programs run on the same files in the same test:
whole runs, the fields and the outputs in one state, the downloads, the
drawing, each option's field, the keyboard, a drop, the page's own policy.

With ZOLT_UPDATE_SCREENSHOT=1 the screenshot of the opening page is also
written to --docs-screenshot (the picture in docs/page.md).
"""
import base64
import hashlib
import json
import os
import re
import shlex
import subprocess
import tempfile

from PIL import Image

import support as S
from support import Case, Native, NativeFit, PageCase

DOCS_COLOURS = 64       # in docs/page.md's screenshot
PROGRAM_NAMES = {"linuxcnc": "ZOLT.NGC", "fanuc": "ZOLT.NC", "grbl": "ZOLT.NC"}
SHEET_ONLY = {"--scale": 1, "--template": 0}     # options a file to cut takes not, and their values' words
DOCS_VIEW = (1280, 800)
NEXT_FRAME_JS = "new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))"


def cases():
    garbage = os.path.join(S.ARGS.golden, "garbage_data_file", "before", "ZOLT.DAT")
    no_nul = S.read(garbage).replace(b"\0", b"")      # a NUL is refused before zolt sees it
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
        Case("raw_bytes", "0xFF, 0x1A and CR in the file reach zolt unchanged",
             data=no_nul, answers=["", ""], as_file=True),
        Case("long_answer", "an answer far longer than the C library's buffer",
             golden="long_answer_line"),
    ]


def drawings(args):
    """The files the page makes of the drawing's options `args`, as docs/page.md
    says: [(name, link, zolt-draw's options)]. The files to cut come only
    with a unit, with --cut and without the sheet's own options."""
    out = [("ZOLT.SVG", "get-svg", args), ("ZOLT.DXF", "get-dxf", args), ("ZOLT.CSV", "get-csv", args)]
    if "--units" in args:
        cut, i = ["--cut"], 0
        while i < len(args):
            if args[i] in SHEET_ONLY:
                i += SHEET_ONLY[args[i]] + 1
                continue
            cut.append(args[i])
            i += 1
        out += [("ZOLT-CUT.DXF", "get-cut-dxf", cut), ("ZOLT-CUT.SVG", "get-cut-svg", cut)]
    return out


def program_name(args):
    """The program's name for zolt-gcode's options: as its control expects it."""
    control = args[args.index("--control") + 1] if "--control" in args else "linuxcnc"
    return PROGRAM_NAMES.get(control, "ZOLT.NGC")


def program_links(page, count):
    """The links the page offers the programs by: the one, or Grbl's, a tool each."""
    return ["get-gcode"] if count == 1 else ["get-gcode-%d" % k for k in range(1, count + 1)]


def case_named(name):
    return next(c for c in cases() if c.name == name)


class WholeRuns(PageCase):

    def play(self, page, case):
        """Gives the page the row's data file and answers, as a user does,
        and yields after each diameter what native zolt made of the same
        data and fields."""
        self.set_fields(page, {"spacing": "", "diameter": ""})
        self.give_data(page, case)
        steps = case.steps()
        self.answer(page, "spacing", steps[0][0])
        for answers in steps:
            self.answer(page, "diameter", answers[1])
            self.assertEqual(self.fields_answers(page), answers, "the fields hold what was typed")
            yield Native(case.data, answers, self.work)

    def test_page_equals_native_zolt(self):
        # The rows run one after another in one page: a program whose
        # variables outlived its run would show in the rows after it.
        page = self.open_page()
        for case in cases():
            with self.subTest(case=case.name, why=case.why):
                for native in self.play(page, case):
                    what = "%s, answers %r" % (case.name, [a[:20] for a in native.answers])
                    self.check_zolt(page, native, what)
                    if native.answers == case.answers and case.golden_console is not None:
                        self.assertEqual(native.console, case.golden_console, "native zolt and " + case.golden)
                    self.check_said(page, native, what)

    def check_said(self, page, native, what):
        """zolt's own lines next to the field they are about, and under the
        drawing the result line and the warnings."""
        if b"?" not in native.console:      # zolt asked nothing: a data file error
            self.assertEqual(self.bytes_of(page, "data-errors"), native.console, what)
            self.assertFalse(page.eval("document.getElementById('data-errors').hidden"), what)
        else:
            self.assertTrue(page.eval("document.getElementById('data-errors').hidden"), what)
            m = re.search(rb"Minimum bolt circle diameter = [^\n]*", native.console)
            self.assertEqual(self.bytes_of(page, "minimum"), m.group(0), what)
        if native.report is not None:
            found = re.search(rb"For a bcd = [^\n]*", native.console).group(0).decode()
            zolt_warnings = re.findall(r"^WARNING: [^\n]*", native.console.decode("latin-1"), re.M)
            _, _, err = native.draw("ZOLT.SVG")
            draw_warnings = [w for w in err.decode("latin-1").split("\n") if w]
            shown = page.eval("[...document.querySelectorAll('#result p')].map(p => [p.className, p.textContent])")
            self.assertEqual(shown, [["found", found]] + [["warning", w] for w in zolt_warnings]
                             + [["draw-warning", w] for w in draw_warnings], what)
        # a bell is shown by a mark that keeps its byte
        bells = page.eval("[...document.querySelectorAll('#transcript .bell')].map(b => "
                          "[b.textContent, getComputedStyle(b, '::before').content, b.getBoundingClientRect().width])")
        self.assertEqual(len(bells), native.shown.count(b"\a"), what)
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
        self.answer(page, "diameter", "1.6")
        self.assertEqual(self.bytes_of(page, "refusal"),
                         b"bcd must be >= 1.6065\nTry again, dummy.\n\aDesired bolt circle diameter [1.606475535] ? ")
        self.assertEqual(self.text(page, "run-status"),
                         "zolt refused the diameter and asks again: type another one.")
        self.assertEqual(self.value(page, "diameter"), "1.6", "a refused answer stays in its field")
        self.assertEqual(page.eval("document.getElementById('diameter').getAttribute('aria-invalid')"), "true")
        self.assertEqual(self.text(page, "report"), "")
        self.assertFalse(self.shown(page, "drawing"))
        # the console stops where zolt waits for the next answer
        shown = self.bytes_of(page, "transcript")
        self.assertTrue(shown.endswith(b"\aDesired bolt circle diameter [1.606475535] ? "), shown)
        self.answer(page, "diameter", "1.75")
        self.assertTrue(page.eval("document.getElementById('refusal').hidden"))
        self.assertIn(b"Desired bolt circle diameter [1.606475535] ? "
                      b"For a bcd = 1.7500, the hole-to-hole spacing will be 0.1830\n",
                      self.bytes_of(page, "transcript"))
        self.assertTrue(self.bytes_of(page, "report").startswith(b"Bolt circle diameter = 1.7500\n"))
        # what was typed stands after its prompt, drawn by the style alone
        typed = page.eval("[...document.querySelectorAll('#transcript .answer-mark')]"
                          ".map(a => getComputedStyle(a, '::after').content)")
        self.assertEqual(typed, ['"%s\\a "' % a for a in ("0.125", "1.75")])  # \a : a line end


class OneState(PageCase):
    """What the fields show is what every output says, after every step."""

    def agree(self, page, what, data, downloads=()):
        """The console, the report, the command lines and the downloads are
        what the native programs make of the fields as they stand."""
        native = Native(data, self.fields_answers(page), self.work)
        self.check_zolt(page, native, what)
        gcode = page.eval("document.getElementById('gcode-command').textContent")
        args = shlex.split(gcode)[1:]
        self.assertEqual(args[:3], ["ZOLT.OUT", "-o", "ZOLT.NGC"], what)
        if native.report is None:
            return native
        status, program, err = native.gcode(args[3:])
        self.assertEqual(self.offered(page, "get-gcode"), program is not None, what + ": ZOLT.NGC")
        folder = os.path.join(self.work, "agree")
        for link, expected in (("get-report", native.report), ("get-gcode", program)):
            if link in downloads:
                self.assertEqual(self.download(page, link, folder)[1], expected, what + ": " + link)
        return native

    def test_stale_diameter_and_forgotten_refusal(self):
        page = self.open_page()
        data = S.read(S.ARGS.sample)
        # a diameter typed, then Tab: it takes effect without Enter
        before = self.runs(page)
        self.replace_text(page, "diameter", "1.75")
        page.key("Tab", "Tab", 9)
        self.settle(page, before)
        self.assertTrue(self.bytes_of(page, "report").startswith(b"Bolt circle diameter = 1.7500\n"))
        self.agree(page, "1.75 typed, then Tab", data)
        # the G-code's fields rerun the same answers: still 1.75
        self.set_fields(page, S.GCODE_BASE)
        self.assertEqual(self.value(page, "diameter"), "1.75")
        self.assertTrue(self.bytes_of(page, "report").startswith(b"Bolt circle diameter = 1.7500\n"))
        self.agree(page, "then the G-code's fields", data, downloads=("get-report", "get-gcode"))
        # refused at spacing 0.125 (its minimum is 1.6065)
        self.answer(page, "spacing", "0.125")
        self.answer(page, "diameter", "1.6")
        self.agree(page, "1.6 at spacing 0.125: refused", data)
        self.assertEqual(self.value(page, "diameter"), "1.6")
        # another spacing takes the same 1.6, still in its field
        self.answer(page, "spacing", "0.1")
        self.assertTrue(self.bytes_of(page, "report").startswith(b"Bolt circle diameter = 1.6000\n"))
        self.agree(page, "1.6 at spacing 0.1: taken", data, downloads=("get-gcode",))
        # and back: the refusal is not forgotten
        self.answer(page, "spacing", "0.125")
        native = self.agree(page, "1.6 at spacing 0.125 again: refused", data)
        self.assertTrue(native.refused)
        self.set_fields(page, {"gcode-feed": "120"})
        self.agree(page, "a G-code field changed while refused", data)
        self.assertEqual(self.fields_answers(page), ["0.125", "1.6"])

    def test_nothing_stale_while_typing(self):
        """From a keystroke until its run is shown the downloads are
        withheld, and a run begun before it shows nothing."""
        page = self.open_page()
        self.set_fields(page, S.GCODE_BASE)
        page.eval("document.getElementById('diameter').value = '1.75';"
                  "document.getElementById('diameter').dispatchEvent(new Event('input', {bubbles: true}))")
        self.assertEqual(page.eval("document.body.dataset.state"), "typing")
        for link in ("get-report", "get-svg", "get-dxf", "get-gcode"):
            self.assertFalse(self.offered(page, link), link + " withheld while the fields are not run")
        self.settle(page, self.runs(page))
        for link in ("get-report", "get-svg", "get-dxf", "get-gcode"):
            self.assertTrue(self.offered(page, link), link)
        # Enter, then at once another change: only the newest is shown
        runs = page.eval("""(async () => {
            const d = document.getElementById('diameter');
            d.value = '1.8';
            document.getElementById('diameter-form').requestSubmit();
            d.value = '1.9';
            d.dispatchEvent(new Event('input', { bubbles: true }));
            return Number(document.body.dataset.runs); })()""")
        self.settle(page, runs)
        self.assertTrue(self.bytes_of(page, "report").startswith(b"Bolt circle diameter = 1.9000\n"))


class Downloads(PageCase):

    def test_downloads_equal_native_outputs(self):
        page = self.open_page()
        for case in [c for c in cases() if c.name in ("sample", "ten_twenty_ten", "overlap")]:
            with self.subTest(case=case.name):
                self.clear_options(page)
                native = list(WholeRuns.play(self, page, case))[-1]
                folder = os.path.join(self.work, "downloads-" + case.name)
                for link, name in [("get-report", "ZOLT.OUT"), ("get-svg", "ZOLT.SVG"), ("get-dxf", "ZOLT.DXF"),
                                   ("get-csv", "ZOLT.CSV")]:
                    got_name, got = self.download(page, link, folder)
                    expected = native.report if name == "ZOLT.OUT" else native.draw(name)[1]
                    self.assertEqual(got_name, name)
                    self.assertEqual(got, expected, name)
                self.set_fields(page, S.GCODE_BASE)
                status, expected, err = native.gcode(S.GCODE_BASE_ARGS)
                self.assertEqual(self.lines_in(page, "gcode-messages"),
                                 [l for l in err.decode().split("\n") if l and "--" not in l])
                if case.name == "overlap":       # zolt-gcode refuses overlapping holes
                    self.assertIsNone(expected)
                    self.assertFalse(self.offered(page, "get-gcode"))
                    said = self.text(page, "msg-gcode-allow-overlap")
                    self.assertIn("zolt-gcode: not written: holes overlap (--allow-overlap", said)
                    self.assertIn("Write the program even when holes overlap", said, "the field is named")
                else:
                    name, got = self.download(page, "get-gcode", folder)
                    self.assertEqual(name, "ZOLT.NGC")
                    self.assertEqual(got, expected)


# Every file the page offers, against the native programs' for the same
# fields. A row: why, the fields over the G-code's base, the options the
# native zolt-draw and zolt-gcode are given (zolt-gcode's over the base).
OUTPUT_ROWS = [
    ("the drawing in mm, the program following: the files to cut too",
     {"draw-units": "mm", "gcode-units": ""}, ["--units", "mm"], []),
    ("a true scale: the files to cut are full size, at none",
     {"draw-units": "in", "draw-scale": "2:1", "gcode-units": "in"}, ["--units", "in", "--scale", "2:1"],
     ["--units", "in"]),
    ("LinuxCNC: ZOLT.NGC", {}, [], []),
    ("Fanuc: ZOLT.NC", {"gcode-control": "fanuc"}, [], ["--control", "fanuc"]),
    ("Grbl: a program for each tool, in the order to run them", {"gcode-control": "grbl"}, [],
     ["--control", "grbl"]),
    ("Grbl in one program: ZOLT.NC", {"gcode-control": "grbl", "gcode-one-program": True}, [],
     ["--control", "grbl", "--one-program"]),
]


class EveryOutput(PageCase):

    def test_every_download_equals_native(self):
        sample = S.read(S.ARGS.sample)
        native = Native(sample, ["", ""], self.work)
        for i, (why, fields, draw_args, gcode_args) in enumerate(OUTPUT_ROWS):
            with self.subTest(why=why):
                page = self.open_page()         # a page a row: see test_fit_equals_native
                self.set_fields(page, {**S.GCODE_BASE, **fields})
                folder = os.path.join(self.work, "every-%d" % i)
                for name, link, args in drawings(draw_args):
                    status, expected, err = native.draw(name, args)
                    self.assertEqual(status, 0, "%s: %s: %s" % (why, name, err))
                    self.assertEqual(self.download(page, link, folder), (name, expected), why + ": " + name)
                if "--units" not in draw_args:
                    for link in ("get-cut-dxf", "get-cut-svg"):
                        self.assertFalse(self.offered(page, link), why + ": no file to cut without the unit")
                        self.assertIn("unit", self.text(page, link.replace("get-", "why-")), why)
                args = merged(S.GCODE_BASE_ARGS, gcode_args)
                status, programs, err = native.programs(args, program_name(args))
                self.assertEqual(status, 0, why)
                self.assertEqual(page.eval("document.querySelectorAll('#gcode-programs a').length"),
                                 len(programs) if len(programs) > 1 else 0, why)
                self.assertEqual(self.offered(page, "get-gcode"), len(programs) == 1, why)
                self.assertEqual(self.text(page, "gcode-name"), program_name(args), why + ": the program's name")
                for (name, expected), link in zip(programs, program_links(page, len(programs))):
                    self.assertEqual(self.download(page, link, folder), (name, expected), why + ": " + name)
                for link in ("get-fit-json", "get-fit-csv"):
                    self.assertFalse(self.offered(page, link), why + ": zolt-fit runs straight across only")
                self.assertIn("PDF", self.text(page, "pdf-note"))

    def test_one_unit(self):
        """The drawing in mm and the program in inches: the program is not
        made, and both sections say so; the program's unit left empty
        follows the drawing's, and the drawing's section says what it takes."""
        page = self.open_page()
        self.set_fields(page, {**S.GCODE_BASE, "draw-units": "mm", "gcode-units": "in"})
        self.assertFalse(self.offered(page, "get-gcode"))
        self.assertIn("the drawing's mm", self.text(page, "why-gcode"))
        self.assertIn("--units", self.text(page, "gcode-needs"))
        self.assertEqual(page.eval("document.getElementById('gcode-units').getAttribute('aria-invalid')"), "true")
        self.assertIn("inches (G20), not this one", self.text(page, "shared-gcode-units"))
        self.assertFalse(self.shown(page, "toolpath-figure"), "no picture of a program not made")
        self.set_fields(page, {"gcode-units": ""})
        self.assertTrue(self.offered(page, "get-gcode"))
        self.assertIn("--units mm", self.text(page, "gcode-command"))
        self.assertEqual(self.text(page, "shared-gcode-units"), " zolt-gcode takes it: millimetres (G21)")
        self.assertEqual(page.eval("document.getElementById('gcode-units').options[0].textContent"),
                         "as zolt-draw's: millimetres (G21)")
        self.assertIn("(G21)", self.text(page, "toolpath-note"))
        self.assertTrue(self.shown(page, "toolpath-figure"))


def counted_moves(texts):
    """What the programs' own words say the machine does, seen from above:
    the rapids across the part (from a place known in the work
    coordinates), the feeds (each G1, and each hole of a drilling cycle),
    the tools in the order changed (T n M6, or Grbl's stop M0 that names the
    tool to fit) and the holes of each (the places fed, one for each run
    of feeds at a place). Counted here from the text, apart from the page."""
    rapids = feeds = 0
    tools = []
    at = None                   # the tool's (x, y) in work coordinates; None where not known
    modal = None                # 0, 1, a drilling cycle's number, or None after G80
    places = []                 # the places fed, of each tool
    for line in "\n".join(texts).split("\n"):
        comments = " ".join(re.findall(r"\(([^)]*)\)", line))
        code = re.sub(r"\([^)]*\)|;.*", " ", line).upper()
        w = {}
        gs = []
        for letter, value in re.findall(r"([A-Z])\s*([-+]?[0-9.]+)", code):
            if letter == "G":
                gs.append(float(value))
            else:
                w.setdefault(letter, float(value))
        assert 91 not in gs or 28 in gs, "a move in G91 the count does not know: " + line
        ms = [v for letter, v in re.findall(r"([M])\s*([0-9]+)", code)]
        if "6" in ms and "T" in w:
            tools.append("T%d" % w["T"])
            places.append([])
        fit = re.search(r"\bFIT T(\d+)\b", comments, re.I)
        if "0" in ms and fit:
            tools.append("T" + fit.group(1))
            places.append([])
        for g in gs:
            if g in (0, 1, 73, 81, 82, 83):
                modal = g
            elif g == 80:
                modal = None
        if 53 in gs or 28 in gs:
            if "X" in w or "Y" in w:
                at = None
            continue
        if 4 in gs or modal is None or not set(w) & set("XYZR"):
            continue
        new = at
        if "X" in w or "Y" in w:
            new = (w.get("X", at[0] if at else None), w.get("Y", at[1] if at else None))
        moved = at is not None and new != at and None not in new
        if modal == 0:
            rapids += moved
        elif modal == 1:
            feeds += 1
            if not moved and places and (not places[-1] or places[-1][-1] != new):
                places[-1].append(new)
        else:                   # a drilling cycle: across at rapid, then fed down
            rapids += moved
            feeds += 1
            if places and (not places[-1] or places[-1][-1] != new):
                places[-1].append(new)
        at = new
    return rapids, feeds, tools, [len(p) for p in places]


# The program's picture for each control. A row: why, and the fields over
# the G-code's base.
TOOLPATH_ROWS = [
    ("LinuxCNC, G81", {}),
    ("LinuxCNC, each hole spotted first (G82) and pecked (G83)",
     {"gcode-spot-depth": "0.2", "gcode-peck": "0.3", "gcode-peck-all": True}),
    ("LinuxCNC in inches, pecks that break the chip (G73)",
     {"gcode-units": "in", "gcode-depth": "0.3", "gcode-feed": "4", "gcode-peck": "0.05",
      "gcode-peck-all": True, "gcode-chip-break": True}),
    ("Fanuc, N numbers, the reference return G91 G28 and pecks", {"gcode-control": "fanuc", "gcode-peck": "0.2",
                                                                 "gcode-peck-all": True}),
    ("Grbl, a program for each tool, its pecks written out as moves",
     {"gcode-control": "grbl", "gcode-peck": "0.2", "gcode-peck-all": True}),
    ("Grbl in one program, a centre away from 0,0, parked at the end",
     {"gcode-control": "grbl", "gcode-one-program": True, "gcode-centre-x": "40", "gcode-centre-y": "-20",
      "gcode-park-x": "-100", "gcode-park-y": "-10"}),
]
RS274 = os.path.join(os.path.dirname(__file__), "..", "..", "build-tools", "linuxcnc", "usr", "bin", "rs274")


class ProgramPicture(PageCase):

    def test_picture_draws_the_program(self):
        for why, fields in TOOLPATH_ROWS:
            with self.subTest(why=why):
                page = self.open_page()         # a page a row: see test_fit_equals_native
                self.set_fields(page, {**S.GCODE_BASE, **fields})
                texts = page.eval("[...document.querySelectorAll('#program-text pre')].map(p => p.textContent)")
                names = page.eval("[...document.querySelectorAll('#program-text pre')]"
                                  ".map(p => p.getAttribute('aria-label'))")
                folder = os.path.join(self.work, "picture")
                links = program_links(page, len(texts))
                got = [self.download(page, link, folder) for link in links]
                heads = ["(%s)\n" % n if len(texts) > 1 else "" for n in names]
                self.assertEqual([t for t in texts], [h + b.decode("ascii") for h, (_, b) in zip(heads, got)],
                                 why + ": the text shown is the program downloaded")
                programs = [b.decode("ascii") for _, b in got]
                rapids, feeds, tools, holes = counted_moves(programs)
                drawn = page.eval("""(() => { const svg = document.querySelector('#toolpath svg');
                    const n = (q) => svg.querySelectorAll(q).length;
                    return [n('.rapid'), n('.feed'), [...svg.querySelectorAll('text.tool')].map(t => t.textContent),
                            n('.change'), n('text.order'),
                            n('line.rapid[stroke-dasharray]'), n('.feed[stroke-dasharray]')]; })()""")
                self.assertEqual(drawn[0], rapids, why + ": rapids across the part, dashed")
                self.assertEqual(drawn[1], feeds, why + ": feeds, solid")
                self.assertEqual(drawn[5:], [rapids, 0], why + ": rapids dashed, feeds not")
                self.assertEqual(drawn[2], tools, why + ": each tool named, in the order changed")
                self.assertEqual(drawn[3], len(tools), why + ": each tool change marked")
                self.assertEqual(drawn[4], sum(holes), why + ": each tool's holes numbered")
                self.assertEqual(self.lines_in_list(page), ["%s: %d hole%s, numbered in the order drilled"
                                                            % (t, h, "" if h == 1 else "s")
                                                            for t, h in zip(tools, holes)], why)
                self.assertGreater(rapids, 0, why)
                if why == "LinuxCNC, G81" and os.access(RS274, os.X_OK):
                    self.check_with_rs274(programs[0], rapids, feeds)

    def lines_in_list(self, page):
        return page.eval("[...document.querySelectorAll('#toolpath-tools li')].map(l => l.textContent)")

    def check_with_rs274(self, program, rapids, feeds):
        """LinuxCNC's interpreter makes the same moves of the program: each
        feed, and each rapid across but the first, from where the machine
        stands before the program says."""
        folder = tempfile.mkdtemp(prefix="rs274-", dir=self.work)
        with open(os.path.join(folder, "read.ngc"), "w", encoding="ascii") as f:
            f.write(program)
        with open(os.path.join(folder, "tools.tbl"), "w", encoding="ascii") as f:
            f.write("".join("T%d P%d Z0 ;\n" % (n, n) for n in range(1, 10)))
        lib = os.path.join(os.path.dirname(os.path.dirname(RS274)), "lib")
        p = subprocess.run([RS274, "-g", "-t", "tools.tbl", "read.ngc"], cwd=folder, capture_output=True,
                           env={"HOME": folder, "LD_LIBRARY_PATH": lib}, timeout=S.NATIVE_TIMEOUT_S)
        self.assertEqual(p.returncode, 0, p.stderr)
        moves = re.findall(r"(STRAIGHT_TRAVERSE|STRAIGHT_FEED)\(([^,]+), ([^,]+),", p.stdout.decode("ascii"))
        across, fed, at = 0, 0, (0.0, 0.0)          # rs274 starts at the origin
        for kind, x, y in moves:
            xy = (float(x), float(y))
            if kind == "STRAIGHT_FEED":
                fed += 1
            else:
                across += xy != at
            at = xy
        self.assertEqual((across, fed), (rapids + 1, feeds))


class Drawing(PageCase):

    def test_drawing_on_screen(self):
        page = self.open_page()
        for case in [c for c in cases() if c.name in ("sample", "overlap")]:
            with self.subTest(case=case.name):
                native = list(WholeRuns.play(self, page, case))[-1]
                _, svg, err = native.draw("ZOLT.SVG")
                shot = os.path.join(self.work, "page-%s.png" % case.name)
                page.eval("document.getElementById('drawing').decode()")
                page.screenshot(shot)
                rect = page.eval("(() => { const r = document.getElementById('drawing').getBoundingClientRect();"
                                 " return [r.left + scrollX, r.top + scrollY, r.width, r.height]; })()")
                overlapping = S.check_pixels(self, shot, rect, svg, err)
                if case.name == "overlap":
                    self.assertGreater(overlapping, 0, "red holes were looked for")


class Whole(list):
    """zolt-gcode's options after its report and output, all of them, where
    a row's options do not simply follow GCODE_BASE_ARGS."""


# Each option's field against the native program. A row: why it is there,
# the fields typed (over the G-code's units, depth, feed and spindle), the
# data (None: the sample), and what zolt-draw and zolt-gcode must be given,
# after their report and output (zolt-gcode's over GCODE_BASE_ARGS, an
# alternative in the place of the base's, or Whole): the same command line,
# run natively, must write the same bytes, or refuse with the same lines,
# beside the fields that `named` lists.
OVERLAP_DATA = b"STARTOFDATA\n20\n5\n5\n5\n"
BASE_WITHOUT_SPINDLE = S.GCODE_BASE_ARGS[:-2]
OPTION_ROWS = [
    ("the drawing's centre, a point; the G-code follows it",
     {"draw-centre-x": "12.5", "draw-centre-y": "-3"}, None,
     ["--centre", "12.5,-3"], ["--centre", "12.5,-3"], []),
    ("one coordinate typed: the other is the default's",
     {"draw-centre-y": "4"}, None, ["--centre", "0,4"], ["--centre", "0,4"], []),
    ("the drawing's start angle; the G-code follows it",
     {"draw-start-angle": "30"}, None, ["--start-angle", "30"], ["--start-angle", "30"], []),
    ("the G-code's own start angle over the drawing's",
     {"draw-start-angle": "30", "gcode-start-angle": "-15"}, None,
     ["--start-angle", "30"], ["--start-angle", "-15"], []),
    ("the part's name for the title block, words with a comma",
     {"draw-title": "FLANGE, REV. D"}, None, ["--title", "FLANGE, REV. D"], [], []),
    ("the report's unit named: the program, its unit left empty, follows it",
     {"draw-units": "in", "gcode-units": ""}, None, ["--units", "in"], ["--units", "in"], []),
    ("a true scale with the unit: the files to cut at none", {"draw-units": "in", "gcode-units": "", "draw-scale": "2:1"},
     None, ["--units", "in", "--scale", "2:1"], ["--units", "in"], []),
    ("the same unit chosen in both", {"draw-units": "mm", "gcode-units": "mm"}, None,
     ["--units", "mm"], ["--units", "mm"], []),
    ("a true scale without the unit: refused beside both fields", {"draw-scale": "1:1"}, None,
     ["--scale", "1:1"], [], ["draw-scale", "draw-units"]),
    ("letter paper", {"draw-paper": "letter"}, None, ["--paper", "letter"], [], []),
    ("a 1:1 template, with its unit: the files to cut without it", {"draw-units": "mm", "draw-template": True}, None,
     ["--units", "mm", "--template"], [], []),
    ("Grbl in one program", {"gcode-control": "grbl", "gcode-one-program": True}, None,
     [], ["--control", "grbl", "--one-program"], []),
    ("a template ticked without the unit: not given", {"draw-template": True}, None, [], [], []),
    ("the G-code's own centre, the drawing's left at its default",
     {"gcode-centre-x": "100", "gcode-centre-y": "50"}, None, [], ["--centre", "100,50"], []),
    ("inches", {"gcode-units": "in"}, None, [], ["--units", "in"], []),
    ("peck drilling", {"gcode-peck": "1.5"}, None, [], ["--peck", "1.5"], []),
    ("the spindle in rpm", {"gcode-spindle": "800"}, None, [], ["--spindle", "800"], []),
    ("the spindle by hand, chosen in the place of the rpm",
     {"gcode-choose-spindle": "--spindle-by-hand"}, None, [], ["--spindle-by-hand"], []),
    ("an rpm typed, then by hand chosen: the rpm is kept in its field, not given",
     {"gcode-spindle": "900", "gcode-choose-spindle": "--spindle-by-hand"}, None, [], ["--spindle-by-hand"], []),
    ("the surface speed", {"gcode-choose-spindle": "--surface-speed", "gcode-surface-speed": "60"}, None,
     [], ["--surface-speed", "60"], []),
    ("the surface speed under a top speed",
     {"gcode-choose-spindle": "--surface-speed", "gcode-surface-speed": "60", "gcode-max-rpm": "5000"}, None,
     [], ["--surface-speed", "60", "--max-rpm", "5000"], []),
    ("an rpm above the top speed: refused beside the top speed's field",
     {"gcode-max-rpm": "500"}, None, [], ["--max-rpm", "500"], ["gcode-max-rpm"]),
    # (a thin part: each drill's depth, with its point and breakthrough, within
    # three of its diameters, so that zolt-gcode asks for no peck)
    ("through the part, with the drills' point angle",
     {"gcode-choose-hole": "--through", "gcode-through": "0.1", "gcode-point-angle": "135"}, None, [],
     Whole(["--units", "mm", "--through", "0.1", "--point-angle", "135", "--feed", "100", "--spindle", "1200"]),
     []),
    ("a point angle typed while drilling to a depth: not given", {"gcode-point-angle": "135"}, None, [], [], []),
    ("the feed per revolution", {"gcode-choose-feed": "--feed-per-rev", "gcode-feed-per-rev": "0.05"}, None,
     [], ["--feed-per-rev", "0.05"], []),
    ("the feed per revolution with the spindle by hand: refused beside the feed's field",
     {"gcode-choose-feed": "--feed-per-rev", "gcode-feed-per-rev": "0.05",
      "gcode-choose-spindle": "--spindle-by-hand"}, None, [],
     ["--feed-per-rev", "0.05", "--spindle-by-hand"], ["gcode-feed-per-rev"]),
    ("LinuxCNC named", {"gcode-control": "linuxcnc"}, None, [], ["--control", "linuxcnc"], []),
    ("Fanuc, with its program number", {"gcode-control": "fanuc", "gcode-program-number": "4321"}, None,
     [], ["--control", "fanuc", "--program-number", "4321"], []),
    ("Grbl: a program for each tool", {"gcode-control": "grbl"}, None, [], ["--control", "grbl"], []),
    ("a program number typed for LinuxCNC: not given", {"gcode-program-number": "4321"}, None, [], [], []),
    ("a work offset", {"gcode-wcs": "G57"}, None, [], ["--wcs", "G57"], []),
    ("flood coolant", {"gcode-coolant": "flood"}, None, [], ["--coolant", "flood"], []),
    ("flood coolant on Grbl", {"gcode-control": "grbl", "gcode-coolant": "flood"}, None,
     [], ["--control", "grbl", "--coolant", "flood"], []),
    ("mist coolant on Grbl, which has none: refused beside both fields",
     {"gcode-control": "grbl", "gcode-coolant": "mist"}, None,
     [], ["--control", "grbl", "--coolant", "mist"], ["gcode-control", "gcode-coolant"]),
    ("coolant off, named", {"gcode-coolant": "off"}, None, [], ["--coolant", "off"], []),
    ("spot drilling with its own tool", {"gcode-spot-depth": "1", "gcode-spot-tool": "20"}, None,
     [], ["--spot-depth", "1", "--spot-tool", "20"], []),
    ("spot drilling on Grbl, by hand", {"gcode-control": "grbl", "gcode-spot-depth": "0.5",
                                        "gcode-choose-spindle": "--spindle-by-hand"}, None,
     [], Whole(BASE_WITHOUT_SPINDLE + ["--spindle-by-hand", "--control", "grbl", "--spot-depth", "0.5"]), []),
    ("a spot tool typed without a spot depth: not given", {"gcode-spot-tool": "20"}, None, [], [], []),
    ("the retract plane", {"gcode-retract": "3"}, None, [], ["--retract", "3"], []),
    ("the clearance", {"gcode-clearance": "30"}, None, [], ["--clearance", "30"], []),
    ("the first tool", {"gcode-first-tool": "5"}, None, [], ["--first-tool", "5"], []),
    ("spaces around a value are not part of it", {"gcode-peck": " 2 "}, None, [], ["--peck", "2"], []),
    ("every G-code option at once",
     {"gcode-choose-hole": "--through", "gcode-through": "6", "gcode-point-angle": "120",
      "gcode-choose-feed": "--feed-per-rev", "gcode-feed-per-rev": "0.04",
      "gcode-choose-spindle": "--surface-speed", "gcode-surface-speed": "30", "gcode-max-rpm": "8000",
      "gcode-control": "fanuc", "gcode-program-number": "77", "gcode-wcs": "G59", "gcode-coolant": "mist",
      "gcode-peck": "1", "gcode-spot-depth": "0.4", "gcode-spot-tool": "30",
      "gcode-retract": "4", "gcode-clearance": "40",
      "gcode-first-tool": "7", "gcode-centre-x": "-1", "gcode-centre-y": "2",
      "gcode-start-angle": "90", "gcode-allow-overlap": True}, None, [],
     Whole(["--units", "mm", "--through", "6", "--point-angle", "120", "--feed-per-rev", "0.04",
            "--surface-speed", "30", "--max-rpm", "8000", "--control", "fanuc", "--program-number", "77",
            "--wcs", "G59", "--coolant", "mist", "--peck", "1", "--spot-depth", "0.4", "--spot-tool", "30",
            "--retract", "4", "--clearance", "40", "--first-tool", "7",
            "--centre", "-1,2", "--start-angle", "90", "--allow-overlap"]), []),
    ("overlapping holes: refused, beside the box that allows them",
     {}, OVERLAP_DATA, [], [], ["gcode-allow-overlap"]),
    ("overlapping holes allowed", {"gcode-allow-overlap": True}, OVERLAP_DATA, [], ["--allow-overlap"], []),
    ("a depth that is no length: refused beside its field",
     {"gcode-depth": "abc"}, None, [], ["--depth", "abc"], ["gcode-depth"]),
    ("a start angle that is no number: both programs refuse it, the G-code following",
     {"draw-start-angle": "x"}, None, ["--start-angle", "x"], ["--start-angle", "x"],
     ["draw-start-angle", "gcode-start-angle"]),
    ("a word that must be quoted to be shown",
     {"gcode-spindle": "1 2"}, None, [], ["--spindle", "1 2"], ["gcode-spindle"]),
    ("a clearance below the retract plane: a refusal that names both fields in words",
     {"gcode-clearance": "1"}, None, [], ["--clearance", "1"], ["gcode-clearance", "gcode-retract"]),
]

# A line of zolt-gcode's that names a field in words, not by its option:
# the option, and its words.
NAMED_IN_WORDS = {"--clearance": "zolt-gcode: clearance ", "--retract": " is below the retract plane "}


def names(line, option):
    """Whether a program's line is about the field of an option."""
    return option in line or (option in NAMED_IN_WORDS and NAMED_IN_WORDS[option] in line)


class OptionFields(PageCase):

    def test_each_option_against_native(self):
        page = self.open_page()
        sample = S.read(S.ARGS.sample)
        natives = {}
        for why, fields, data, draw_args, gcode_args, named in OPTION_ROWS:
            with self.subTest(why=why):
                data = data or sample
                if self.value(page, "data") != data.decode("ascii"):
                    self.set_fields(page, {"data": data.decode("ascii")})
                self.clear_options(page)
                self.set_fields(page, {**S.GCODE_BASE, **fields})
                if data not in natives:
                    natives[data] = Native(data, ["", ""], self.work)
                native = natives[data]
                self.check_zolt(page, native, why)
                gcode_full = gcode_args if isinstance(gcode_args, Whole) else merged(S.GCODE_BASE_ARGS, gcode_args)
                self.check_commands(page, why, draw_args, gcode_full)
                self.check_program(page, why, native, "draw", draw_args, named)
                self.check_program(page, why, native, "gcode", gcode_full, named)

    def test_no_spindle_no_program(self):
        """The page gives no spindle speed of its own: without one zolt-gcode
        is not run, and the note names the field and the other choices."""
        page = self.open_page()
        self.clear_options(page)
        self.set_fields(page, {k: v for k, v in S.GCODE_BASE.items() if k != "gcode-spindle"})
        self.assertFalse(self.offered(page, "get-gcode"))
        self.assertEqual(self.text(page, "gcode-needs"),
                         "zolt-gcode writes the program once you give it the spindle speed in rpm (or the"
                         " cutting speed, or a stop to start the spindle by hand).")
        self.assertEqual(self.text(page, "why-gcode"),
                         "withheld: zolt-gcode needs the spindle speed in rpm (or the cutting speed, or a stop to"
                         " start the spindle by hand)")
        self.assertEqual(self.lines_in(page, "gcode-messages"), [], "zolt-gcode was not run")
        # by hand chosen: it runs, with no speed typed
        self.set_fields(page, {"gcode-choose-spindle": "--spindle-by-hand"})
        self.assertTrue(self.offered(page, "get-gcode"))
        self.assertTrue(page.eval("document.getElementById('gcode-needs').hidden"))

    def check_commands(self, page, why, draw_args, gcode_args):
        """The command lines shown are those the row expects, as a shell takes them."""
        self.assertEqual(self.text(page, "draw-command"),
                         "\n".join(shlex.join(["zolt-draw", "ZOLT.OUT", "-o", name] + args)
                                   for name, _, args in drawings(draw_args)), why)
        self.assertEqual(self.text(page, "gcode-command"),
                         shlex.join(["zolt-gcode", "ZOLT.OUT", "-o", program_name(gcode_args)] + gcode_args), why)

    def check_program(self, page, why, native, program, args, named):
        folder = os.path.join(self.work, "options")
        refusal = None
        # (headless Chromium was seen to begin no more downloads of one page
        # after a few in quick succession: here the sheet's two and the
        # first program are saved, the rest only offered or withheld as the
        # native program writes or refuses them; EveryOutput saves each)
        if program == "draw":
            for name, link, options in drawings(args):
                status, expected, err = native.draw(name, options)
                if expected is None:
                    self.assertFalse(self.offered(page, link), "%s: %s withheld" % (why, name))
                    refusal = refusal or err
                elif link in ("get-svg", "get-dxf"):
                    self.assertEqual(self.download(page, link, folder), (name, expected), why + ": " + name)
                else:
                    self.assertTrue(self.offered(page, link), "%s: %s offered" % (why, name))
        else:
            status, programs, err = native.programs(args, program_name(args))
            if not programs:
                self.assertFalse(self.offered(page, "get-gcode"), "%s: the program withheld" % why)
                refusal = err
            links = program_links(page, len(programs))
            for (name, expected), link in zip(programs[:1], links):
                self.assertEqual(self.download(page, link, folder), (name, expected), why + ": " + name)
            self.assertEqual([self.offered(page, link) for link in links], [True] * len(links), why)
        lines = [l.decode("latin-1") for l in (refusal or b"").split(b"\n") if l]
        for row in page.eval("[...document.querySelectorAll('#%s-fields .field')].map(f => f.id.slice(4))"
                             % program):
            said = self.lines_in(page, "msg-" + row)
            if row in named:
                label = page.eval("(() => { const r = document.getElementById('row-%s');"
                                  " return (r.querySelector('legend') || r.querySelector('label')).textContent; })()"
                                  % row)
                option = self.text(page, "opt-" + row).split()[0]
                beside = [l for l in lines if names(l, option)]
                self.assertEqual(said[:-1], beside, "%s: %s's own lines beside %s" % (why, program, row))
                self.assertIn("\u201c" + label + "\u201d", said[-1], why + ": the field is named")
            else:
                self.assertEqual(said, [], "%s: nothing beside %s" % (why, row))
        if program == "gcode" and refusal is not None:
            rest = [l for l in lines if "--" not in l and not any(names(l, o) for o in NAMED_IN_WORDS)]
            self.assertEqual(self.lines_in(page, "gcode-messages"), rest, why + ": the lines that name no field")


# zolt-gcode's options of which it takes one: the page gives the one chosen
# in the place of the group.
ALTERNATIVES = [("--depth", "--through"), ("--feed", "--feed-per-rev"),
                ("--spindle", "--surface-speed", "--spindle-by-hand")]


def merged(base, extra):
    """The base options with the extra ones, an option given in both
    taking the extra's value in the base's place, and an alternative of
    one of the base's taking its place."""
    out = list(base)
    i = 0
    while i < len(extra):
        name = extra[i]
        takes = i + 1 < len(extra) and not extra[i + 1].startswith("--")
        group = next((g for g in ALTERNATIVES if name in g), ())
        other = next((o for o in group if o != name and o in out), None)
        if other is not None:
            at = out.index(other)
            gives = at + 1 < len(out) and not out[at + 1].startswith("--")
            out[at:at + 1 + gives] = extra[i:i + 1 + takes]
        elif name in out and takes:
            out[out.index(name) + 1] = extra[i + 1]
        else:
            out += extra[i:i + 2] if takes else [name]
        i += 2 if takes else 1
    return out


# Decimal commas: what the page says beside a data line or a field written
# with one, against what the native program does with the same text. A row:
# why, the fields typed (over the G-code's base, the data SMALL_HOLES), the
# element of the words (None: there must be none), and the native
# program's reading: a value it must show (zolt's report or result line),
# or None where it must refuse the text.
SMALL_HOLES = "A RING\nSTARTOFDATA\n0.1\n0.1\n0.1\n0.1\n"
COMMA_ROWS = [
    ("a data line: the comma ends its field", {"data": "A RING\nSTARTOFDATA\n0.1\n12,5 ; a remark\n0.1\n"},
     "data-commas", "Line 4: \u201c12,5\u201d reads as 12: write 12.5.", b" 1, 12.0000, "),
    ("a data line after separators, signed", {"data": "A RING\nSTARTOFDATA\n0.1\n;,;\n\t,+3,25\n"},
     "data-commas", "Line 5: \u201c+3,25\u201d reads as +3: write +3.25.", b" 1, 3.0000, "),
    ("a value with a point, a remark after the comma: no words",
     {"data": "A RING\nSTARTOFDATA\n0.1\n0.5,25 mm\n0.1\n"}, "data-commas", None, b" 1, 0.5000, "),
    ("a comma after the free text and the data: no words",
     {"data": "1,5 TIMES\nSTARTOFDATA\n0.1\n0.1\nENDOFDATA\n3,5\n"}, "data-commas", None, b" 1, 0.1000, "),
    ("the diameter: zolt's scan stops at the comma", {"diameter": "1,75"},
     "diameter-commas", "\u201c1,75\u201d reads as 1: write 1.75.", b"For a bcd = 1.0000,"),
    ("the spacing: zolt's scan stops at the comma", {"spacing": " 0,2"},
     "spacing-commas", "\u201c0,2\u201d reads as 0: write 0.2.", b"Hole-to-hole spacing = 0.0000"),
    ("the spacing straight across: zolt-fit refuses it", {**S.MEASURED_ACROSS, "spacing": "0,2"},
     "spacing-commas", "\u201c0,2\u201d is no number to zolt-fit, which reads a point, not a comma:"
     " write 0.2.", None),
    ("a number field: zolt-gcode refuses it", {"gcode-depth": "0,7"},
     "commas-gcode-depth", "\u201c0,7\u201d is no number to zolt-gcode, which reads a point, not a comma:"
     " write 0.7.", None),
    ("a coordinate: the page gives zolt-draw no point it did not type", {"draw-centre-x": "1,5"},
     "commas-draw-centre", "X \u201c1,5\u201d holds a comma, and in --centre X,Y a comma parts X from Y, so"
     " zolt-draw is not run: write 1.5 for a decimal, and Y in its own field.", None),
]


class DecimalCommas(PageCase):

    def test_the_words_say_what_the_program_does(self):
        for why, fields, element_id, words, reading in COMMA_ROWS:
            with self.subTest(why=why):
                page = self.open_page()
                self.set_fields(page, {**S.GCODE_BASE, "data": SMALL_HOLES})
                self.set_fields(page, fields)
                self.assertEqual(self.lines_in(page, element_id), [words] if words else [], why)
                self.assertEqual(self.shown(page, element_id), words is not None, why)
                data = fields.get("data", SMALL_HOLES).encode()
                typed = self.fields_answers(page)
                if "spacing-measure" in fields:
                    native = NativeFit(data, typed[0], typed[1], self.work)
                    self.assertEqual(native.status, 2, why)
                    self.assertIn(typed[0].encode(), native.stderr, why + ": refused as typed")
                elif element_id.startswith("commas-gcode"):
                    native = Native(data, typed, self.work)
                    status, _, err = native.gcode(merged(S.GCODE_BASE_ARGS, ["--depth", fields["gcode-depth"]]))
                    self.assertEqual(status, 2, why)
                    self.assertEqual(self.lines_in(page, "msg-gcode-depth")[0], err.decode().strip(), why)
                elif element_id.startswith("commas-draw"):
                    for link in ("get-svg", "get-dxf", "get-gcode"):
                        self.assertFalse(self.offered(page, link), "%s: %s withheld" % (why, link))
                    self.assertEqual(self.lines_in(page, "msg-draw-centre"), [], why + ": no program's words")
                    self.assertEqual(self.lines_in(page, "commas-gcode-centre"), [words.replace("zolt-draw",
                                                                                                "zolt-gcode")],
                                     why + ": the G-code's centre follows the drawing's")
                else:
                    native = Native(data, typed, self.work)
                    self.check_zolt(page, native, why)
                    self.assertIn(reading, native.console + (native.report or b""), why + ": the program's reading")
                if words is None:
                    continue
                # written with a point, the words go
                mended = {k: v.replace(",", ".") if k != "data" else v.replace("12,5", "12.5").replace("3,25", "3.25")
                          for k, v in fields.items()}
                self.set_fields(page, mended)
                self.assertFalse(self.shown(page, element_id), why + ": mended")

    def test_a_point_typed_half_is_not_given(self):
        """A point with no default of its own (the park, 'none') typed X
        alone is no value the user gave: the page gives zolt-gcode no
        '--park 10,' and says beside the field which coordinate is empty."""
        page = self.open_page()
        self.set_fields(page, {**S.GCODE_BASE, "gcode-park-x": "10"})
        self.assertFalse(self.offered(page, "get-gcode"), "the program withheld")
        self.assertNotIn("--park", self.text(page, "gcode-command"), "no half a point on the command line")
        self.assertEqual(self.lines_in(page, "commas-gcode-park"),
                         ["Y is empty: --park takes both X and Y, and has no Y of its own to give, so zolt-gcode"
                          " is not run: type Y, or empty the other too."])
        self.set_fields(page, {"gcode-park-y": "20"})
        self.assertTrue(self.offered(page, "get-gcode"), "both typed: the program written")
        self.assertIn("--park 10,20", self.text(page, "gcode-command"))


# The spacing measured straight across: the page runs zolt-fit --web in the
# place of zolt. A row: why, the data (None: the sample), the spacing and the
# diameter typed, and where zolt-fit's lines stand (None: it wrote the report).
FIT_ROWS = [
    ("the sample on its least circle", None, "0.1", "", None),
    ("the sample on a circle asked for", None, "0.1", "1.75", None),
    ("20/5/5/5 at 1: a larger circle than along it, and no overlap", OVERLAP_DATA, "1", "", None),
    ("a diameter below the least: refused beside the diameter", None, "0.1", "1", "refusal"),
    ("a diameter that is no number", None, "0.1", "abc", "refusal"),
    ("no spacing: zolt's default, 0.1, as along the circle", None, "", "", None),
    ("a negative web", None, "-1", "", "spacing-refusal"),
    ("a hole of a negative size: the data file's line", b"STARTOFDATA\n1\n-3\n", "0.1", "", "data-errors"),
]
SAID_BOXES = ("refusal", "spacing-refusal", "data-errors", "fit-messages")
ZOLT_SPACING = "0.1"        # zolt's default, given zolt-fit for an empty spacing


class StraightAcross(PageCase):

    def test_fit_equals_native(self):
        sample = S.read(S.ARGS.sample)
        for i, (why, data, spacing, diameter, beside) in enumerate(FIT_ROWS):
            with self.subTest(why=why):
                # a page for each row: headless Chromium was seen to begin no
                # eleventh download of one page made in quick succession
                page = self.open_page()
                self.set_fields(page, {**S.GCODE_BASE, **S.MEASURED_ACROSS})
                data = data or sample
                self.set_fields(page, {"data": data.decode("ascii"), "spacing": spacing, "diameter": diameter})
                native = NativeFit(data, spacing or ZOLT_SPACING, diameter, self.work)
                self.assertEqual(self.text(page, "fit-command"),
                                 "\n".join(shlex.join(["zolt-fit"] + native.args[:-1] + [out])
                                           for out in ("ZOLT.OUT", "ZOLT-FIT.JSON", "ZOLT-FIT.CSV")), why)
                self.assertFalse(self.shown(page, "console-section"), why + ": zolt's console is not shown")
                self.assertEqual(native.stdout, b"", why)
                for box in SAID_BOXES:
                    said = native.stderr if box == beside else b""
                    self.assertEqual(self.bytes_of(page, box), said, "%s: zolt-fit's lines in #%s" % (why, box))
                    self.assertEqual(self.shown(page, box), said != b"", "%s: #%s shown" % (why, box))
                if beside is None:
                    self.assertEqual(native.stderr, b"", why)
                    if diameter:
                        self.assertTrue(native.report.startswith(b"Bolt circle diameter = %.4f\n" % float(diameter)),
                                        why + ": on the circle asked for, not the least")
                    self.check_outputs(page, why, native, os.path.join(self.work, "fit-%d" % i))
                else:
                    self.assertNotEqual(native.stderr, b"", why)
                    self.assertIsNone(native.report, why)
                    self.assertEqual(self.text(page, "report"), "", why)
                    for link in ("get-report", "get-svg", "get-dxf", "get-gcode"):
                        self.assertFalse(self.offered(page, link), "%s: %s withheld" % (why, link))
                    self.assertFalse(self.shown(page, "drawing"), why + ": no picture")
        # along the circle again: zolt, as before
        self.set_fields(page, {"data": sample.decode("ascii"), "spacing": "", "diameter": "",
                               "spacing-measure": ""})
        self.assertTrue(self.shown(page, "console-section"))
        self.assertFalse(self.shown(page, "fit-run"))
        for box in ("refusal", "spacing-refusal", "data-errors"):
            self.assertFalse(self.shown(page, box), box)
        self.check_zolt(page, Native(sample, ["", ""], self.work), "along the circle after straight across")

    def check_outputs(self, page, why, native, folder):
        """zolt-fit's report, and the drawings and program made of it, are
        the native programs' bytes, saved in `folder`; what was found stands
        under the drawing."""
        self.assertEqual(self.bytes_of(page, "report"), native.report, why)
        self.assertEqual(self.download(page, "get-report", folder), ("ZOLT.OUT", native.report), why)
        for name, link in (("ZOLT.SVG", "get-svg"), ("ZOLT.DXF", "get-dxf")):
            status, expected, _ = native.draw(name)
            self.assertEqual(status, 0, why)
            self.assertEqual(self.download(page, link, folder), (name, expected), why + ": " + name)
        status, program, _ = native.gcode(S.GCODE_BASE_ARGS)
        self.assertEqual(status, 0, why)
        self.assertEqual(self.download(page, "get-gcode", folder), ("ZOLT.NGC", program), why + ": ZOLT.NGC")
        for name, link in (("ZOLT-FIT.JSON", "get-fit-json"), ("ZOLT-FIT.CSV", "get-fit-csv")):
            expected = native.fit_file(name)
            self.assertIsNotNone(expected, why + ": " + name)
            self.assertEqual(self.download(page, link, folder), (name, expected), why + ": " + name)
        least = re.search(rb'"min_bcd": ([^,\n]+)', native.fit_file("ZOLT-FIT.JSON")).group(1).decode()
        self.assertEqual(self.text(page, "minimum"), "Least bolt circle diameter straight across = " + least, why)
        _, _, err = native.draw("ZOLT.SVG")
        found = native.report.decode("ascii").split("\n")[:2]
        shown = page.eval("[...document.querySelectorAll('#result p')].map(p => [p.className, p.textContent])")
        self.assertEqual(shown, [["found", f] for f in found]
                         + [["draw-warning", w] for w in err.decode("latin-1").split("\n") if w], why)

    def test_best_order(self):
        """The best order beside straight across: the report native
        zolt-fit --best-order writes, and the order found and whether it is
        proven, as its JSON says."""
        data = b"Cover\nSTARTOFDATA\n1\n1\n0.05\n0.05\n"
        page = self.open_page()
        self.set_fields(page, {"data": data.decode("ascii"), "spacing": "0.02", "diameter": "",
                               "spacing-measure": "best"})
        native = tempfile.mkdtemp(prefix="native-best-", dir=self.work)
        with open(os.path.join(native, "ZOLT.DAT"), "wb") as f:
            f.write(data)
        args = ["ZOLT.DAT", "--spacing", "0.02", "--web", "--best-order"]
        for out in ("ZOLT.OUT", "fit.json"):
            self.assertEqual(S.run_native([S.ARGS.fit] + args + ["-o", out], native)[0], 0, out)
        self.assertEqual(self.text(page, "fit-command").split("\n")[0],
                         shlex.join(["zolt-fit"] + args + ["-o", "ZOLT.OUT"]))
        with open(os.path.join(native, "ZOLT.OUT"), "rb") as f:
            self.assertEqual(self.bytes_of(page, "report"), f.read())
        with open(os.path.join(native, "fit.json"), encoding="ascii") as f:
            r = json.load(f)
        self.assertTrue(r["optimal"])
        self.assertTrue(self.shown(page, "best-order"))
        said = self.text(page, "best-order")
        self.assertIn("holes " + ", ".join(str(i) for i in r["order"]) + " of the data file", said)
        self.assertIn("proven the least", said)
        self.assertIn("Least circle %r, against %r" % (r["min_bcd"], r["given_order_bcd"]), said)
        # straight across in the data file's order: no order shown
        self.set_fields(page, S.MEASURED_ACROSS)
        self.assertFalse(self.shown(page, "best-order"))

    def test_least_web_on_its_report(self):
        """20/5/5/5 at a web of 1, whose holes overlap along the circle: on
        the least circle some pair keeps exactly the web asked, so the
        report's spacing line, the least web, is 1.0000, and zolt-draw
        warns of no overlap."""
        page = self.open_page()
        self.set_fields(page, {"data": OVERLAP_DATA.decode("ascii"), "spacing": "1", "diameter": "",
                               **S.MEASURED_ACROSS})
        report = self.bytes_of(page, "report")
        self.assertIn(b"Hole-to-hole spacing = 1.0000\n", report)
        self.assertEqual([c for c in self.lines_in(page, "result") if "overlap" in c], [])


class Keyboard(PageCase):

    def test_keyboard_alone(self):
        page = self.open_page()
        seen = []
        for _ in range(60):
            page.key("Tab", "Tab", 9)
            seen.append(page.eval("""(() => {
                const e = document.activeElement;
                // the file chooser is hidden; its label shows the focus
                const shown = e.id === 'data-file' ? document.querySelector('label[for=data-file]') : e;
                return [e.id || e.textContent.trim(), getComputedStyle(shown).outlineStyle]; })()"""))
        # a field disabled while the option it needs is not given is passed by;
        # the drawing's column, where it scrolls inside itself, is a stop of
        # its own, so that the keyboard scrolls it
        scrolls = page.eval("(() => { const e = document.getElementById('sheet');"
                            " return e.scrollHeight > e.clientHeight; })()")
        wanted = ["data", "data-file", "spacing-measure", "spacing", "Answer the spacing",
                  "diameter", "Answer the diameter"] + (["sheet"] if scrolls else []) + [
                  "draw-title", "draw-units", "draw-scale", "draw-paper",
                  "draw-centre-x", "draw-centre-y", "draw-start-angle", "draw-standard", "draw-depth",
                  "draw-tolerance", "draw-position-tolerance", "draw-drawing-number", "draw-revision",
                  "draw-material", "draw-drawn-by", "draw-date",
                  "gcode-units", "gcode-choose-hole", "gcode-depth", "gcode-choose-feed", "gcode-feed",
                  "gcode-choose-spindle", "gcode-spindle", "gcode-max-rpm", "gcode-control", "gcode-wcs",
                  "gcode-coolant", "gcode-peck", "gcode-spot-depth", "gcode-retract",
                  "gcode-clearance", "gcode-first-tool", "gcode-centre-x", "gcode-centre-y",
                  "gcode-start-angle", "gcode-spin-up", "gcode-no-optional-stop", "gcode-park-x",
                  "gcode-park-y", "gcode-allow-overlap", "transcript", "report",
                  "get-report", "get-svg", "get-dxf", "get-csv", "print", "copy-link"]
        self.assertEqual([name for name, _ in seen[:len(wanted)]], wanted)
        for name, outline in seen[:len(wanted)]:
            self.assertNotEqual(outline, "none", name + " shows no focus")

    def test_options_by_keyboard(self):
        """Enter in an option's field runs at once; Space ticks a box, and
        the arrow keys choose from a list, each running after the pause."""
        page = self.open_page()
        self.set_fields(page, S.GCODE_BASE)
        self.replace_text(page, "gcode-feed", "250")
        self.press_enter(page)
        self.assertIn("--feed 250", self.text(page, "gcode-command"))
        for element_id, key, wanted in (("gcode-allow-overlap", (" ", "Space", 32, " "), "--allow-overlap"),
                                        ("gcode-units", ("ArrowUp", "ArrowUp", 38), "--units in")):
            before = self.runs(page)
            self.focus(page, element_id)
            page.key(*key)
            self.settle(page, before)
            self.assertIn(wanted, self.text(page, "gcode-command"), element_id)


class Drops(PageCase):

    def test_file_dropped_anywhere(self):
        """A file dropped anywhere on the page goes to zolt byte for byte."""
        case = Case("dropped", "", golden="value_out_of_range")
        page = self.open_page()
        for target in ("document.getElementById('report-section')", "document.getElementById('data')"):
            with self.subTest(target=target):
                before = self.runs(page)
                page.eval("""(() => {
                    const t = new DataTransfer();
                    t.items.add(new File([new Uint8Array(%s)], 'PART.DAT'));
                    %s.dispatchEvent(new DragEvent('drop', {dataTransfer: t, bubbles: true, cancelable: true}));
                })()""" % (list(case.data), target))
                self.settle(page, before)
                self.assertEqual(self.bytes_of(page, "data-errors"), case.golden_console)
                self.assertIn("PART.DAT", self.text(page, "data-source"))
                self.set_fields(page, {"data": S.read(S.ARGS.sample).decode("ascii")})


class Opening(PageCase):

    def test_opening_page(self):
        page = self.open_page()
        self.assertEqual(page.eval("document.getElementById('data').value").encode("ascii"),
                         S.read(S.ARGS.sample), "the editor holds the sample")
        native = Native(S.read(S.ARGS.sample), ["", ""], self.work)
        self.check_zolt(page, native, "opening")
        self.assertTrue(self.shown(page, "drawing"))
        page.eval("document.getElementById('drawing').decode()")
        page.screenshot(os.path.join(self.work, "page.png"))
        if os.environ.get("ZOLT_UPDATE_SCREENSHOT") == "1" and S.ARGS.docs_screenshot:
            # the first view at 1280x800; a palette of a few colours keeps
            # docs/page.md's picture small
            page.resize(*DOCS_VIEW)
            page.eval(NEXT_FRAME_JS)
            shot = os.path.join(self.work, "first-view.png")
            with open(shot, "wb") as f:
                f.write(base64.b64decode(page.call("Page.captureScreenshot", {"format": "png"})["data"]))
            Image.open(shot).convert("RGB").quantize(colors=DOCS_COLOURS).save(S.ARGS.docs_screenshot,
                                                                               optimize=True)
        # nothing but the page itself was loaded: no network
        for url in self.browser.requests:
            self.assertRegex(url, r"^(file|data|blob):", "a request left the page")
        # and nothing the page did broke its own policy
        logged = [e["entry"]["text"] for e in self.browser.events("Log.entryAdded", page.session)]
        self.assertEqual([t for t in logged if "Content Security Policy" in t], [])

    def test_policy_names_each_script_by_its_hash(self):
        """No inline script runs but those the policy names: each one's
        SHA-256, computed here from the page's bytes."""
        html = S.read(S.ARGS.page).decode("utf-8")
        policy = re.search(r'http-equiv="Content-Security-Policy"\s+content="([^"]*)"', html).group(1)
        rules = dict((r.split()[0], r.split()[1:]) for r in policy.split(";") if r.strip())
        scripts = re.findall(r"<script>(.*?)</script>", html, re.S)
        hashes = ["'sha256-%s'" % base64.b64encode(hashlib.sha256(s.encode("utf-8")).digest()).decode()
                  for s in scripts]
        self.assertEqual(len(scripts), 5, "the page's own script and the four programs'")
        self.assertEqual(sorted(rules["script-src"]), sorted(hashes + ["'wasm-unsafe-eval'"]))
        self.assertNotIn("'unsafe-inline'", rules["script-src"])
        self.assertNotIn("'unsafe-eval'", rules["script-src"])
        self.assertEqual(rules["default-src"], ["'none'"])
        # every other <script> is a data block of WebAssembly, which runs nothing
        blocks = re.findall(r'<script ([^>]*)>', html)
        self.assertEqual(sorted(blocks), sorted('type="application/wasm" id="%s.wasm"' % p
                                                for p in ("zolt", "zolt-fit", "zolt-draw", "zolt-gcode")))


if __name__ == "__main__":
    S.main()
