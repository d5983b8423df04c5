#!/usr/bin/python3
"""zolt's page at the windows of a workshop PC, at 100 % and 200 % zoom:
wherever the page is scrolled, the result line, every download, Print and
Copy link are in view; tabbing through every control, the focused one is in
view and nothing covers it; no two boxes of the page lie over each other;
and at 320 CSS px (400 % zoom) nothing is wider than the view.

A zoom of Z % in a window of W x H pixels is what the browser's zoom gives
the page: a viewport of W/Z x H/Z CSS pixels, each drawn as Z/100 device
pixels (Emulation.setDeviceMetricsOverride with deviceScaleFactor Z/100).
"""
import support as S
from support import PageCase

WINDOWS = [(1024, 768), (1280, 800), (1366, 768), (1920, 1080)]
ZOOMS = [1, 2]
REFLOW = (320, 256)             # 1280 x 1024 at 400 %
MAX_DATA_BYTES = 1048576        # 1 MiB, the largest data file the page takes
SCROLL_STEP_PX = 50
MAX_TABS = 400                  # more than the page has controls
SLACK_PX = 2                    # rounding of fractional boxes

# What must be in reach: the result line, each download, Print, Copy link.
IN_REACH = "['result', ...[...document.querySelectorAll('.downloads a')].map(a => a.id), 'print', 'copy-link']"

# The parts of an element's box that are seen, a box for each line of an
# inline element: each cut by the viewport and by each ancestor that clips
# what overflows it; [] when nothing is seen (not rendered, hidden, clipped
# away as the visually hidden are). seenBox: their bounds, or null.
VISIBLE_JS = """
window.seenBoxes = (e) => {
    if (e.getClientRects().length === 0)
        return [];
    const style = getComputedStyle(e);
    if (style.visibility !== 'visible' || Number(style.opacity) === 0)
        return [];
    let clip = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
    const cut = (b, c) => ({ left: Math.max(b.left, c.left), top: Math.max(b.top, c.top),
                             right: Math.min(b.right, c.right), bottom: Math.min(b.bottom, c.bottom) });
    for (let a = e; a && a !== document.documentElement; a = a.parentElement) {
        const s = getComputedStyle(a);
        if (s.clip !== 'auto' && s.position === 'absolute')
            return [];
        if (a !== e && (s.overflowX !== 'visible' || s.overflowY !== 'visible')) {
            const c = a.getBoundingClientRect();
            clip = cut(clip, { left: c.left + a.clientLeft, top: c.top + a.clientTop,
                               right: c.left + a.clientLeft + a.clientWidth,
                               bottom: c.top + a.clientTop + a.clientHeight });
        }
    }
    return [...e.getClientRects()].map((r) => cut(r, clip))
        .filter((b) => b.right - b.left > 0 && b.bottom - b.top > 0);
};
window.seenBox = (e) => {
    const parts = seenBoxes(e);
    return parts.length === 0 ? null : parts.reduce((a, b) => ({
        left: Math.min(a.left, b.left), top: Math.min(a.top, b.top),
        right: Math.max(a.right, b.right), bottom: Math.max(a.bottom, b.bottom) }));
};
window.boxName = (e) => e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') +
                        (e.className && typeof e.className === 'string' ? '.' + e.className.split(' ')[0] : '') +
                        ' "' + e.textContent.trim().slice(0, 30) + '"';
"""

# Each element of IN_REACH not wholly in view: [id, its box, what is seen].
REACH_JS = """((ids) => ids.map((id) => {
    const e = document.getElementById(id);
    const r = e.getBoundingClientRect();
    const seen = seenBox(e);
    const whole = seen && seen.left <= r.left + %(s)d && seen.top <= r.top + %(s)d &&
                  seen.right >= r.right - %(s)d && seen.bottom >= r.bottom - %(s)d;
    return whole ? null : [id, [r.left, r.top, r.right, r.bottom], seen];
}).filter((x) => x !== null))(%(ids)s)""" % {"s": SLACK_PX, "ids": IN_REACH}

# Every two leaf boxes seen (elements with no element inside) that lie over
# each other by more than the slack both ways.
OVERLAP_JS = """(() => {
    const leaves = [];
    for (const e of document.body.querySelectorAll('*')) {
        // a picture drawn inline is one box: its lines and marks lie
        // over one another by design
        const picture = e.closest('svg');
        if (picture && picture !== e)
            continue;
        if ((e.childElementCount > 0 && !picture) || e.matches('script, option, br'))
            continue;
        // what a closed fold-out holds is laid out but not seen
        if (!e.checkVisibility())
            continue;
        for (const b of seenBoxes(e))
            leaves.push([e, b]);
    }
    const over = [];
    for (let i = 0; i < leaves.length; i++)
        for (let j = i + 1; j < leaves.length; j++) {
            const a = leaves[i][1], b = leaves[j][1];
            const w = Math.min(a.right, b.right) - Math.max(a.left, b.left);
            const h = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
            if (leaves[i][0] !== leaves[j][0] && w > %(s)d && h > %(s)d)
                over.push([boxName(leaves[i][0]), boxName(leaves[j][0]), Math.round(w), Math.round(h)]);
        }
    return over;
})()""" % {"s": SLACK_PX}

# The focused control, as it is seen: the box of what shows it (a file
# chooser is shown by its label), whether its box is seen as wholly as the
# view it scrolls in allows, and what is found at the middle of what is seen.
FOCUS_JS = """(() => {
    let e = document.activeElement;
    if (!e || e === document.body)
        return null;
    const shown = seenBox(e) === null && e.id ? document.querySelector('label[for="' + e.id + '"]') || e : e;
    const r = shown.getBoundingClientRect();
    const seen = seenBox(shown);
    let view = { width: innerWidth, height: innerHeight };
    for (let a = shown.parentElement; a; a = a.parentElement) {
        const s = getComputedStyle(a);
        if (s.overflowY !== 'visible' && a.clientHeight > 0) {
            view = { width: Math.min(view.width, a.clientWidth), height: Math.min(view.height, a.clientHeight) };
        }
    }
    const whole = seen !== null &&
        seen.right - seen.left >= Math.min(r.width, view.width) - %(s)d &&
        seen.bottom - seen.top >= Math.min(r.height, view.height) - %(s)d;
    let hit = null;
    if (seen) {
        const h = document.elementFromPoint((seen.left + seen.right) / 2, (seen.top + seen.bottom) / 2);
        hit = h === null || shown.contains(h) ? null : boxName(h);
    }
    return { name: boxName(e), id: e.id, whole, covered: hit, box: [r.left, r.top, r.right, r.bottom], seen };
})()""" % {"s": SLACK_PX}

# The page's scrollers, each with how far it scrolls: the document and
# every element that scrolls its content up and down.
SCROLLERS_JS = """(() => {
    const all = [document.scrollingElement, ...document.querySelectorAll('body *:not(textarea)')];
    return all.map((e, i) => [i, e, e.scrollHeight - e.clientHeight])
        .filter(([i, e, far]) => far > 0 && (e === document.scrollingElement ||
                                             ['auto', 'scroll'].includes(getComputedStyle(e).overflowY)))
        .map(([i, e, far]) => { e.dataset.scroller = String(i); return [String(i), far]; });
})()"""


class Reach(PageCase):

    def open_at(self, window, zoom, fields):
        """The page in a window of `window` device pixels at `zoom`, with
        `fields` given."""
        size = (window[0] // zoom, window[1] // zoom)
        page = self.open_page(size)
        page.call("Emulation.setDeviceMetricsOverride",
                  {"width": size[0], "height": size[1], "deviceScaleFactor": zoom, "mobile": False})
        if fields:
            self.set_fields(page, fields)
        page.eval(VISIBLE_JS + ";0")
        return page

    def scroll_positions(self, page):
        """Scrolls each scroller of the page through every SCROLL_STEP_PX,
        the others at their top; yields a name for each position."""
        for key, far in page.eval(SCROLLERS_JS):
            for y in list(range(0, far, SCROLL_STEP_PX)) + [far]:
                page.eval("(() => { const e = document.querySelector('[data-scroller=\"%s\"]')"
                          " || document.scrollingElement; e.scrollTop = %d; })()" % (key, y))
                page.eval("new Promise(r => requestAnimationFrame(() => r(0)))")
                yield "scroller %s at %d of %d px" % (key, y, far)

    def test_results_in_reach_and_nothing_over_anything(self):
        """Typed fields and an unfinished G-code (a withheld download and its
        reason), then the G-code written: at every scroll position the
        results are in view and no box lies over another."""
        states = [("a G-code field still empty", {"spacing": "0.11", "gcode-units": "mm"}),
                  ("the G-code written", S.GCODE_BASE)]
        for window in WINDOWS:
            for zoom in ZOOMS:
                for what, fields in states:
                    with self.subTest(window=window, zoom=zoom, state=what):
                        page = self.open_at(window, zoom, fields)
                        for where in self.scroll_positions(page):
                            self.assertEqual(page.eval(REACH_JS), [], "%s, %s: out of reach" % (what, where))
                            self.assertEqual(page.eval(OVERLAP_JS), [], "%s, %s: boxes over boxes" % (what, where))
                        page.close()
                        self.pages.remove(page)

    def test_focused_control_in_view(self):
        """Tab from the top through every control: each, once focused, is
        in view, as wholly as its view allows, and nothing lies over it;
        and the results stay in reach while it is focused."""
        for window in WINDOWS:
            for zoom in ZOOMS:
                with self.subTest(window=window, zoom=zoom):
                    page = self.open_at(window, zoom, S.GCODE_BASE)
                    page.eval("document.activeElement && document.activeElement.blur()")
                    seen = []
                    for _ in range(MAX_TABS):
                        page.key("Tab", "Tab", 9)
                        page.eval("new Promise(r => requestAnimationFrame(() => r(0)))")
                        f = page.eval(FOCUS_JS)
                        if f is None or (seen and f["name"] == seen[0]):
                            break
                        seen.append(f["name"])
                        self.assertTrue(f["whole"], "%s: focused, not in view: %s" % (f["name"], f))
                        self.assertIsNone(f["covered"], "%s: focused, covered by %s" % (f["name"], f["covered"]))
                        self.assertEqual(page.eval(REACH_JS), [], f["name"] + " focused: results out of reach")
                    for control in ("data", "spacing", "diameter", "gcode-units", "get-report", "print",
                                    "copy-link"):
                        self.assertIn(control, " ".join(seen), "tabbing reaches " + control)
                    page.close()
                    self.pages.remove(page)

    def test_refused_drop_brought_into_view(self):
        """A file dropped at the foot of the page and refused: its refusal,
        beside the editor, is scrolled into view, at every window."""
        rows = [("a NUL byte", "[0, 65, 10]"), ("over 1 MiB", "new Uint8Array(%d)" % (MAX_DATA_BYTES + 1))]
        for window in WINDOWS:
            for why, content in rows:
                with self.subTest(window=window, why=why):
                    page = self.open_at(window, 1, {})
                    page.eval("""(() => {
                        const p = document.getElementById('page');
                        p.scrollTop = p.scrollHeight;
                        const t = new DataTransfer();
                        t.items.add(new File([new Uint8Array(%s)], 'PART.DAT'));
                        document.getElementById('report').dispatchEvent(
                            new DragEvent('drop', {dataTransfer: t, bubbles: true, cancelable: true}));
                    })()""" % content)
                    page.wait_for("!document.getElementById('file-refusal').hidden", "the refusal")
                    page.eval("new Promise(r => requestAnimationFrame(() => r(0)))")
                    box = page.eval("""(() => { const e = document.getElementById('file-refusal');
                        const r = e.getBoundingClientRect(), s = seenBox(e);
                        return s && s.top <= r.top + %d && s.bottom >= r.bottom - %d; })()""" % (SLACK_PX, SLACK_PX))
                    self.assertTrue(box, "the refusal of a file dropped is in view")
                    page.close()
                    self.pages.remove(page)

    def test_reflow_at_320_px(self):
        """At 320 CSS px nothing is wider than the view, and the page never
        scrolls sideways."""
        page = self.open_page(REFLOW)
        self.set_fields(page, {**S.GCODE_BASE, "gcode-choose-spindle": "--surface-speed"})
        wide = page.eval("""[...document.body.querySelectorAll('*')]
            .filter(e => e.getClientRects().length > 0 && !e.closest('.visually-hidden, .visually-hidden-file'))
            .map(e => [e, e.getBoundingClientRect()])
            .filter(([e, r]) => r.right > innerWidth + %d || r.left < -%d)
            .filter(([e]) => !e.parentElement.closest('.sheet-panel, .console'))
            .map(([e, r]) => [e.tagName + '#' + e.id + '.' + e.className, r.left, r.right])""" % (SLACK_PX, SLACK_PX))
        self.assertEqual(wide, [])
        self.assertLessEqual(page.eval("document.documentElement.scrollWidth"), REFLOW[0])


if __name__ == "__main__":
    S.main()
