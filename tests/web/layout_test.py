#!/usr/bin/python3
"""zolt's page laid out at the sizes of a workshop PC and a phone, and
printed: the drawing in the first view, no line cut short without a cue,
no broken picture, the sheet's text given as HTML where the picture draws
it too small to read, and the sheet alone on its own page at its paper
size, then the report, with no form control in print.
"""
import base64
import os
import re
import shutil
import subprocess
import xml.etree.ElementTree as ET


import support as S
from support import Case, Native, PageCase

CSS_PX_PER_MM = 96 / 25.4
PT_PER_MM = 72 / 25.4
LEAST_TEXT_MM = 2           # sheet text smaller on screen must be given as HTML too
PRINT_DPI = 96              # the first page rasterized at one pixel a CSS pixel
PAGE_SIZE_SLACK_PT = 1.0

# (name, viewport, mobile, whether the drawing is in the first view,
# whether the sheet's text is under LEAST_TEXT_MM there: at 1920 the
# picture is wide enough, on a phone it is not; None: either)
SIZES = [
    ("1280x800", (1280, 800), False, True, None),
    ("1920x1080", (1920, 1080), False, True, False),
    ("390x844", (390, 844), True, False, True),
    ("768x1024, a tablet: one column, whole numbers", (768, 1024), True, False, None),
]

# Every element whose content is wider than its box: it must scroll, and
# its panel's cue must show. Form fields scroll their own text, as typing
# shows, and the visually hidden labels are 1 px on purpose.
OVERFLOW_JS = """(() => {
    const bad = [];
    for (const e of document.querySelectorAll('body *')) {
        if (e.matches('input, textarea, select, option, script') ||
            e.closest('.visually-hidden, .visually-hidden-file') ||
            e.getClientRects().length === 0 || e.clientWidth === 0 || e.scrollWidth <= e.clientWidth + 1)
            continue;
        const scrolls = ['auto', 'scroll'].includes(getComputedStyle(e).overflowX);
        const frame = e.closest('.scroll-frame');
        const cue = frame && frame.querySelector('.scroll-cue');
        if (!scrolls || !cue || cue.getClientRects().length === 0)
            bad.push([e.tagName + '#' + e.id + '.' + e.className, e.scrollWidth, e.clientWidth]);
    }
    return { bad, page: document.documentElement.scrollWidth, view: innerWidth };
})()"""

NEXT_FRAMES_JS = "new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))"


def svg_text(svg_bytes):
    """The text of the sheet's title block and hole table, as a reader
    takes it: the title block in its order, the hole table's heads once
    (a table that goes on in columns repeats them) and then its cells hole
    by hole; the least font size there, in the units of the viewBox."""
    root = ET.fromstring(svg_bytes)
    texts, least = [], float("inf")
    for group in ("title-block", "hole-table"):
        g = [e for e in root.iterfind(".//s:g", S.SVG_NS) if group in e.get("class", "").split()][0]
        heads, cells = [], []
        for t in g.iterfind(".//s:text", S.SVG_NS):
            least = min(least, float(t.get("font-size") or g.get("font-size")))
            if t.get("class") == "head":
                heads.append(t.text)
            elif t.get("data-index") is not None:
                cells.append((int(t.get("data-index")), t.text))
            else:
                texts.append(t.text)
        if heads:
            texts += heads[:heads.index(heads[0], 1)] if heads.count(heads[0]) > 1 else heads
        texts += [text for _, text in sorted(cells, key=lambda c: c[0])]
    return texts, least, float(root.get("viewBox").split()[2])


class Layout(PageCase):

    def check_no_overflow(self, page, what):
        page.eval(NEXT_FRAMES_JS)           # the cues are set at the next frame
        got = page.eval(OVERFLOW_JS)
        self.assertEqual(got["bad"], [], what + ": content wider than its box, and no cue")
        self.assertLessEqual(got["page"], got["view"], what + ": the page scrolls sideways")

    def check_pictures(self, page, what):
        broken = page.eval("[...document.images].filter(i => i.getClientRects().length > 0"
                           " && !(i.complete && i.naturalWidth > 0)).map(i => i.id)")
        self.assertEqual(broken, [], what + ": a broken picture")

    def test_sizes(self):
        sample = S.read(S.ARGS.sample)
        native = Native(sample, ["", ""], self.work)
        _, svg, _ = native.draw("ZOLT.SVG")
        texts, least, view_width = svg_text(svg)
        for name, size, mobile, first_view, small in SIZES:
            with self.subTest(size=name):
                page = self.open_page(size, mobile)
                page.eval("document.getElementById('drawing').decode()")
                data = page.call("Page.captureScreenshot", {"format": "png"})["data"]
                with open(os.path.join(self.work, "view-%s.png" % name), "wb") as f:
                    f.write(base64.b64decode(data))
                r = page.eval("(() => { const r = document.getElementById('drawing').getBoundingClientRect();"
                              " return [r.left, r.top, r.right, r.bottom]; })()")
                if first_view:
                    self.assertTrue(r[0] < size[0] and r[2] > 0 and r[1] < size[1] and r[3] > 0,
                                    "%s: the drawing %s is not in the first view" % (name, r))
                else:
                    self.assertGreaterEqual(r[2] - r[0], 0.9 * size[0], name + ": the drawing full width")
                self.check_no_overflow(page, name)
                self.check_pictures(page, name)
                # the sheet's text as HTML exactly when it is drawn too small
                on_screen_mm = least * (r[2] - r[0]) / view_width / CSS_PX_PER_MM
                expected = on_screen_mm < LEAST_TEXT_MM
                if small is not None:
                    self.assertEqual(expected, small, "%s: text %.2f mm on screen" % (name, on_screen_mm))
                self.assertEqual(self.shown(page, "sheet-text"), expected, "%s: %.2f mm" % (name, on_screen_mm))
                if expected:
                    cells = page.eval("[...document.querySelectorAll('#sheet-text caption, #sheet-text th,"
                                      " #sheet-text td')].map(c => c.textContent)")
                    self.assertEqual(cells, texts, name + ": the title block and the hole table as HTML")

    def test_long_lines_scroll_with_a_cue(self):
        """A line with no space to wrap at, 20000 characters typed, scrolls,
        and its panel says so; the report's lines wrap whole."""
        case = Case("long", "", golden="long_answer_line")
        page = self.open_page(S.PHONE, True)
        self.answer(page, "spacing", case.answers[0])
        self.check_no_overflow(page, "a long answer")
        self.assertEqual(page.eval("document.querySelector('#console-section .scroll-frame').dataset.overflow"),
                         "true")
        self.assertTrue(page.eval("document.querySelector('#console-section .scroll-cue')"
                                  ".getClientRects().length > 0"))
        self.assertFalse(page.eval("document.querySelector('#report-section .scroll-cue')"
                                   ".getClientRects().length > 0"), "the report fits: no cue")
        # a number of the report is never cut: each line is there whole
        report = self.text(page, "report")
        self.assertIn("Theoretical minimum stock diameter = ", report)
        self.answer(page, "spacing", "")
        self.check_no_overflow(page, "short lines again")
        self.assertEqual(page.eval("document.querySelector('#console-section .scroll-frame').dataset.overflow"),
                         "false")

    def test_no_broken_picture(self):
        """No drawing after a refusal or a data file error: no picture at
        all, not a broken one, and a note in its place."""
        page = self.open_page()
        self.answer(page, "diameter", "1")
        self.assertFalse(self.shown(page, "drawing"), "refused: no picture")
        self.assertTrue(self.shown(page, "drawing-note"))
        self.check_pictures(page, "refused")
        self.set_fields(page, {"diameter": "", "data": "STARTOFDATA\n1e999\n"})
        self.assertFalse(self.shown(page, "drawing"), "a data file error: no picture")
        self.check_pictures(page, "a data file error")
        self.set_fields(page, {"data": S.read(S.ARGS.sample).decode("ascii")})
        self.assertTrue(self.shown(page, "drawing"))
        page.eval("document.getElementById('drawing').decode()")
        self.check_pictures(page, "drawn again")

    def test_print(self):
        for tool in ("pdfinfo", "pdftotext", "pdftoppm"):
            self.assertIsNotNone(shutil.which(tool), tool + " (Debian's poppler-utils) reads the printed page")
        page = self.open_page()
        native = Native(S.read(S.ARGS.sample), ["", ""], self.work)
        _, svg, err = native.draw("ZOLT.SVG")
        root = ET.fromstring(svg)
        paper = [float(re.fullmatch(r"([\d.]+)mm", root.get(k)).group(1)) for k in ("width", "height")]
        pdf = os.path.join(self.work, "page.pdf")
        data = page.call("Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True})["data"]
        with open(pdf, "wb") as f:
            f.write(base64.b64decode(data))
        info = subprocess.run(["pdfinfo", "-f", "1", "-l", "99", pdf], capture_output=True, text=True,
                              check=True).stdout
        sizes = [(float(w), float(h)) for w, h in re.findall(r"^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts",
                                                             info, re.M)]
        self.assertGreaterEqual(len(sizes), 2, "the sheet, then the report")
        self.assertAlmostEqual(sizes[0][0], paper[0] * PT_PER_MM, delta=PAGE_SIZE_SLACK_PT, msg=info)
        self.assertAlmostEqual(sizes[0][1], paper[1] * PT_PER_MM, delta=PAGE_SIZE_SLACK_PT, msg=info)

        def text(first, last):
            return subprocess.run(["pdftotext", "-f", str(first), "-l", str(last), "-layout", pdf, "-"],
                                  capture_output=True, text=True, check=True).stdout

        # the first page is the sheet alone: its words are the drawing's
        sheet_words = set(S.words(" ".join(t.text or "" for t in root.iter("{%s}text" % S.SVG_NS["s"]))))
        first = S.words(text(1, 1))
        title = S.words(svg_text(svg)[0][0])
        self.assertEqual([w for w in title if w not in first], [], "the sheet's title is on the first page")
        self.assertEqual([w for w in first if w not in sheet_words], [], "only the drawing on the first page")
        # then the report, each line whole
        rest = " ".join(S.words(text(2, len(sizes))))
        for line in native.report.decode("ascii").split("\n"):
            self.assertIn(" ".join(S.words(line)), rest, "the report's line %r" % line)
        for word in ("Answer", "Downloads", "Console"):
            self.assertNotIn(word, rest, "only the report after the sheet")
        # the sheet at 1:1: each hole where the drawing puts it, in millimetres of paper
        png = os.path.join(self.work, "printed")
        subprocess.run(["pdftoppm", "-f", "1", "-l", "1", "-r", str(PRINT_DPI), "-png", "-singlefile", pdf, png],
                       check=True)
        scale = PRINT_DPI / 25.4
        S.check_pixels(self, png + ".png", [0, 0, paper[0] * scale, paper[1] * scale], svg, err)
        # no form control is seen in print
        page.call("Emulation.setEmulatedMedia", {"media": "print"})
        seen = page.eval("[...document.querySelectorAll('input, button, select, textarea')]"
                         ".filter(e => e.getClientRects().length > 0"
                         " && getComputedStyle(e).visibility !== 'hidden').map(e => e.id || e.tagName)")
        page.call("Emulation.setEmulatedMedia", {"media": ""})
        self.assertEqual(seen, [])

    def print_pdf(self, page, name):
        """The page printed as Ctrl+P prints it: the path of the PDF and the
        size of each page, in points."""
        pdf = os.path.join(self.work, name + ".pdf")
        data = page.call("Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True})["data"]
        with open(pdf, "wb") as f:
            f.write(base64.b64decode(data))
        info = subprocess.run(["pdfinfo", "-f", "1", "-l", "99", pdf], capture_output=True, text=True,
                              check=True).stdout
        return pdf, [(float(w), float(h)) for w, h in
                     re.findall(r"^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)]

    def page_words(self, pdf, number):
        return S.words(subprocess.run(["pdftotext", "-f", str(number), "-l", str(number), "-layout", pdf, "-"],
                                      capture_output=True, text=True, check=True).stdout)

    def test_report_on_the_sheets_paper(self):
        """Each paper of zolt-draw: the sheet on it, across, then the report
        on the same paper, upright."""
        page = self.open_page()
        for paper, across_mm in (("letter", (279.4, 215.9)), ("a3", (420, 297)), ("a4", (297, 210))):
            with self.subTest(paper=paper):
                self.set_fields(page, {"draw-paper": paper})
                pdf, sizes = self.print_pdf(page, "paper-" + paper)
                self.assertGreaterEqual(len(sizes), 2, "the sheet, then the report")
                want = [(across_mm[0] * PT_PER_MM, across_mm[1] * PT_PER_MM)] + \
                    [(across_mm[1] * PT_PER_MM, across_mm[0] * PT_PER_MM)] * (len(sizes) - 1)
                for i, (got, wanted) in enumerate(zip(sizes, want)):
                    self.assertAlmostEqual(got[0], wanted[0], delta=PAGE_SIZE_SLACK_PT, msg="page %d" % (i + 1))
                    self.assertAlmostEqual(got[1], wanted[1], delta=PAGE_SIZE_SLACK_PT, msg="page %d" % (i + 1))

    def test_print_while_refused(self):
        """Ctrl+P with no drawing prints what was refused, and no page is
        blank: zolt's refused diameter, zolt-fit's, and a data file error."""
        page = self.open_page()
        rows = [
            ("zolt refuses the diameter", {"diameter": "1"}, ["refused", "bcd", "dummy."]),
            ("a data file error", {"diameter": "", "data": "STARTOFDATA\n1e999\n"}, ["LINE", "2"]),
            ("zolt-fit refuses the diameter",
             {"data": S.read(S.ARGS.sample).decode("ascii"), "spacing": "0.1", "diameter": "1",
              **S.MEASURED_ACROSS}, ["zolt-fit:", "refused", "least,"]),
        ]
        for why, fields, words in rows:
            with self.subTest(why=why):
                self.set_fields(page, fields)
                self.assertFalse(self.shown(page, "drawing"), why + ": no drawing")
                pdf, sizes = self.print_pdf(page, "refused")
                printed = [self.page_words(pdf, n + 1) for n in range(len(sizes))]
                self.assertEqual([n + 1 for n, w in enumerate(printed) if not w], [], why + ": blank pages")
                everything = sum(printed, [])
                self.assertEqual([w for w in words if w not in everything], [], why + ": %s" % everything)
                self.assertIn(self.text(page, "result").split()[0], everything, why + ": the result line")
                for word in ("Downloads", "Answer"):
                    self.assertNotIn(word, everything, why + ": no control is printed")

    def test_print_button(self):
        page = self.open_page()
        self.assertEqual(self.text(page, "print"), "Print the drawing and the report")
        self.assertFalse(page.eval("document.getElementById('print').disabled"))
        self.answer(page, "diameter", "1")
        self.assertTrue(page.eval("document.getElementById('print').disabled"), "no drawing to print")


if __name__ == "__main__":
    S.main()
