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
import tempfile

from PIL import Image

import support as S
from support import Case, Native, NativeFit, PageCase

DOCS_COLOURS = 64       # in docs/page.md's screenshot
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
                for link, name in [("get-report", "ZOLT.OUT"), ("get-svg", "ZOLT.SVG"), ("get-dxf", "ZOLT.DXF")]:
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
    ("the report's unit named", {"draw-units": "in"}, None, ["--units", "in"], [], []),
    ("a true scale with the unit", {"draw-units": "in", "draw-scale": "2:1"}, None,
     ["--units", "in", "--scale", "2:1"], [], []),
    ("a true scale without the unit: refused beside both fields", {"draw-scale": "1:1"}, None,
     ["--scale", "1:1"], [], ["draw-scale", "draw-units"]),
    ("letter paper", {"draw-paper": "letter"}, None, ["--paper", "letter"], [], []),
    ("a 1:1 template, with its unit", {"draw-units": "mm", "draw-template": True}, None,
     ["--units", "mm", "--template"], [], []),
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
    ("Grbl", {"gcode-control": "grbl"}, None, [], ["--control", "grbl"], []),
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
    ("a clearance below the retract plane: a refusal that names no option",
     {"gcode-clearance": "1"}, None, [], ["--clearance", "1"], []),
]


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
                         "zolt-gcode needs \u201cSpindle speed, rpm\u201d (--spindle), or as \u201cSpindle\u201d"
                         " surface speed (--surface-speed) or by hand (--spindle-by-hand).")
        self.assertIn("--spindle", self.text(page, "why-gcode"))
        self.assertEqual(self.lines_in(page, "gcode-messages"), [], "zolt-gcode was not run")
        # by hand chosen: it runs, with no speed typed
        self.set_fields(page, {"gcode-choose-spindle": "--spindle-by-hand"})
        self.assertTrue(self.offered(page, "get-gcode"))
        self.assertTrue(page.eval("document.getElementById('gcode-needs').hidden"))

    def check_commands(self, page, why, draw_args, gcode_args):
        """The command lines shown are those the row expects, as a shell takes them."""
        self.assertEqual(self.text(page, "draw-command"),
                         "\n".join(shlex.join(["zolt-draw", "ZOLT.OUT", "-o", name] + draw_args)
                                   for name in ("ZOLT.SVG", "ZOLT.DXF")), why)
        self.assertEqual(self.text(page, "gcode-command"),
                         shlex.join(["zolt-gcode", "ZOLT.OUT", "-o", "ZOLT.NGC"] + gcode_args), why)

    def check_program(self, page, why, native, program, args, named):
        folder = os.path.join(self.work, "options")
        outputs = [("ZOLT.SVG", "get-svg"), ("ZOLT.DXF", "get-dxf")] if program == "draw" \
            else [("ZOLT.NGC", "get-gcode")]
        refusal = None
        for name, link in outputs:
            if program == "draw":
                status, expected, err = native.draw(name, args)
            else:
                status, expected, err = native.gcode(args)
            if expected is None:
                self.assertFalse(self.offered(page, link), "%s: %s withheld" % (why, name))
                refusal = err
            else:
                self.assertEqual(self.download(page, link, folder), (name, expected), why + ": " + name)
        lines = [l.decode("latin-1") for l in (refusal or b"").split(b"\n") if l]
        for row in page.eval("[...document.querySelectorAll('#%s-fields .field')].map(f => f.id.slice(4))"
                             % program):
            said = self.lines_in(page, "msg-" + row)
            if row in named:
                label = page.eval("(() => { const r = document.getElementById('row-%s');"
                                  " return (r.querySelector('legend') || r.querySelector('label')).textContent; })()"
                                  % row)
                option = self.text(page, "opt-" + row).split()[0]
                beside = [l for l in lines if option in l]
                self.assertEqual(said[:-1], beside, "%s: %s's own lines beside %s" % (why, program, row))
                self.assertIn("\u201c" + label + "\u201d", said[-1], why + ": the field is named")
            else:
                self.assertEqual(said, [], "%s: nothing beside %s" % (why, row))
        if program == "gcode" and refusal is not None:
            rest = [l for l in lines if "--" not in l]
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


# The spacing measured straight across: the page runs zolt-fit --web in the
# place of zolt. A row: why, the data (None: the sample), the spacing and the
# diameter typed, and where zolt-fit's lines stand (None: it wrote the report).
FIT_ROWS = [
    ("the sample on its least circle", None, "0.1", "", None),
    ("the sample on a circle asked for", None, "0.1", "1.75", None),
    ("20/5/5/5 at 1: a larger circle than along it, and no overlap", OVERLAP_DATA, "1", "", None),
    ("a diameter below the least: refused beside the diameter", None, "0.1", "1", "refusal"),
    ("a diameter that is no number", None, "0.1", "abc", "refusal"),
    ("no spacing: zolt-fit needs one", None, "", "", "spacing-refusal"),
    ("a negative web", None, "-1", "", "spacing-refusal"),
    ("a hole of a negative size: the data file's line", b"STARTOFDATA\n1\n-3\n", "0.1", "", "data-errors"),
]
SAID_BOXES = ("refusal", "spacing-refusal", "data-errors", "fit-messages")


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
                native = NativeFit(data, spacing, diameter, self.work)
                self.assertEqual(self.text(page, "fit-command"), shlex.join(["zolt-fit"] + native.args), why)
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
        self.assertEqual(self.text(page, "fit-command"), shlex.join(["zolt-fit"] + args + ["-o", "ZOLT.OUT"]))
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
        # a field disabled while the option it needs is not given is passed by
        wanted = ["data", "data-file", "spacing-measure", "spacing", "Answer the spacing",
                  "diameter", "Answer the diameter",
                  "get-report", "get-svg", "get-dxf", "print", "copy-link",
                  "draw-title", "draw-units", "draw-scale", "draw-paper",
                  "draw-centre-x", "draw-centre-y", "draw-start-angle", "draw-standard", "draw-depth",
                  "draw-tolerance", "draw-position-tolerance", "draw-drawing-number", "draw-revision",
                  "draw-material", "draw-drawn-by", "draw-date",
                  "gcode-units", "gcode-choose-hole", "gcode-depth", "gcode-choose-feed", "gcode-feed",
                  "gcode-choose-spindle", "gcode-spindle", "gcode-max-rpm", "gcode-control", "gcode-wcs",
                  "gcode-coolant", "gcode-peck", "gcode-spot-depth", "gcode-retract",
                  "gcode-clearance", "gcode-first-tool", "gcode-centre-x", "gcode-centre-y",
                  "gcode-start-angle", "gcode-spin-up", "gcode-no-optional-stop", "gcode-park-x",
                  "gcode-park-y", "gcode-allow-overlap", "transcript", "report"]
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
