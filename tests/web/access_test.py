#!/usr/bin/python3
"""zolt's page for everyone: axe-core's WCAG 2.2 AA rules find nothing in
any state of the page, at a desk or on a phone; what a screen reader is
told is told once for each change and not again; each button says what it
does, and every target is at least 24 px square.
"""
import os

import support as S
from support import PageCase

AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa"]
TARGET_PX = 24

AXE_RUN = """axe.run(document, { runOnly: { type: 'tag', values: %s }, resultTypes: ['violations'] })
    .then(r => r.violations.map(v => ({ id: v.id, help: v.help,
                                        nodes: v.nodes.map(n => n.target.join(' ')) })))"""

# Counts, for every live region of the page, the batches of changes it has
# had since the last call (one batch: what one task changed).
WATCH_JS = """(() => {
    if (!window.liveWatch) {
        window.liveWatch = new Map();
        for (const e of document.querySelectorAll('[aria-live], [role=status], [role=alert], [role=log]')) {
            window.liveWatch.set(e.id, 0);
            new MutationObserver(() => window.liveWatch.set(e.id, window.liveWatch.get(e.id) + 1))
                .observe(e, { childList: true, characterData: true, subtree: true, attributes: true,
                              attributeFilter: ['hidden'] });
        }
    }
    const counts = Object.fromEntries(window.liveWatch);
    for (const k of window.liveWatch.keys())
        window.liveWatch.set(k, 0);
    return counts;
})()"""


class Access(PageCase):

    def axe(self, page, what):
        self.assertTrue(S.ARGS.axe and os.path.exists(S.ARGS.axe), "axe-core is installed (ctest's web.axe)")
        if not page.eval("typeof axe !== 'undefined'"):
            page.eval(S.read(S.ARGS.axe).decode("utf-8") + "\n;0")
        found = page.eval(AXE_RUN % S.json_text(AXE_TAGS))
        self.assertEqual(found, [], what)

    def test_axe_finds_nothing(self):
        """Each state the page can be in, with its messages shown."""
        page = self.open_page()
        self.axe(page, "as it opens")
        states = [
            ("the G-code written", S.GCODE_BASE),
            ("a refused diameter", {"spacing": "0.125", "diameter": "1.6"}),
            ("options refused beside their fields", {"diameter": "", "draw-start-angle": "x", "gcode-depth": "y"}),
            ("overlapping holes", {"data": "STARTOFDATA\n20\n5\n5\n5\n", "spacing": "1", "draw-start-angle": "",
                                   "gcode-depth": "5"}),
            ("a data file error", {"data": "STARTOFDATA\n1e999\n"}),
            ("straight across, by zolt-fit", {"data": S.read(S.ARGS.sample).decode("ascii"), "spacing": "0.1",
                                             "diameter": "", **S.MEASURED_ACROSS}),
            ("straight across, a diameter refused", {"diameter": "1"}),
            ("straight across, no spacing", {"spacing": "", "diameter": ""}),
            ("the G-code's alternatives chosen", {**S.GCODE_BASE, "gcode-choose-spindle": "--surface-speed",
                                                  "gcode-choose-hole": "--through", "gcode-control": "fanuc"}),
        ]
        for what, fields in states:
            with self.subTest(state=what):
                self.set_fields(page, fields)
                self.axe(page, what)
        page.eval("document.getElementById('copy-link').click()")
        page.wait_for("document.getElementById('link').value !== ''", "the link")
        self.axe(page, "the link shown")
        garbage = os.path.join(S.ARGS.golden, "garbage_data_file", "before", "ZOLT.DAT")
        self.choose_file(page, garbage)
        page.wait_for("!document.getElementById('file-refusal').hidden", "the refusal")
        self.axe(page, "a file refused")
        phone = self.open_page(S.PHONE, True)
        self.axe(phone, "on a phone")

    def test_told_once_for_each_change(self):
        page = self.open_page()
        page.eval(WATCH_JS)
        rows = [
            # why, fields, the live regions that change (each once)
            ("the same run again: nothing new to say", {"spacing": ""}, set()),
            ("a new diameter: a new result line", {"diameter": "1.75"}, {"result"}),
            ("a G-code field: the result stands", S.GCODE_BASE, set()),
            ("a refused diameter: the refusal, and the result gone",
             {"spacing": "0.125", "diameter": "1.6"}, {"result", "refusal", "minimum"}),
            ("refused again, the same: nothing new", {"gcode-feed": "120"}, set()),
            ("taken: the refusal goes", {"diameter": "1.75"}, {"result", "refusal"}),
            ("overlap: the warnings come", {"data": "STARTOFDATA\n20\n5\n5\n5\n", "spacing": "1", "diameter": ""},
             {"result", "minimum", "msg-gcode-allow-overlap", "gcode-messages"}),
            ("the same overlap again", {"gcode-feed": "130"}, set()),
            ("a data file error", {"data": "STARTOFDATA\n1e999\n"},
             {"result", "minimum", "data-errors", "msg-gcode-allow-overlap", "gcode-messages"}),
            ("the same error", {"spacing": "2"}, set()),
        ]
        for why, fields, changed in rows:
            with self.subTest(why=why):
                self.set_fields(page, fields)
                counts = page.eval(WATCH_JS)
                told = {k for k, n in counts.items() if n > 0}
                self.assertEqual(told, changed, why)
                self.assertEqual({k: n for k, n in counts.items() if n > 1}, {}, why + ": told more than once")
        # the result line is the one zolt printed
        self.set_fields(page, {"data": S.read(S.ARGS.sample).decode("ascii"), "spacing": "", "diameter": ""})
        self.assertEqual(page.eval("document.querySelector('#result .found').textContent"),
                         "For a bcd = 1.5450, the hole-to-hole spacing will be 0.1000")

    def test_buttons_say_what_they_do(self):
        page = self.open_page()
        tree = page.call("Accessibility.getFullAXTree")["nodes"]
        names = [n["name"]["value"] for n in tree
                 if n.get("role", {}).get("value") == "button" and not n.get("ignored")]
        self.assertEqual(sorted(names), sorted(["Open a data file…", "Answer the spacing", "Answer the diameter",
                                                "Print the drawing and the report", "Copy link"]))

    def test_targets_at_least_24_px(self):
        for size, mobile in ((S.DESKTOP, False), (S.PHONE, True)):
            with self.subTest(size=size):
                page = self.open_page(size, mobile)
                self.set_fields(page, S.GCODE_BASE)
                small = page.eval("""[...document.querySelectorAll('a[href], button, input, select, textarea,'
                                                                  + ' label[for=data-file]')]
                    .filter(e => !e.classList.contains('visually-hidden-file') && e.getClientRects().length > 0)
                    .map(e => [e.id || e.textContent.trim(), e.getBoundingClientRect()])
                    .filter(([, r]) => r.width < %d || r.height < %d)
                    .map(([id, r]) => [id, r.width, r.height])""" % (TARGET_PX, TARGET_PX))
                self.assertEqual(small, [])


if __name__ == "__main__":
    S.main()
