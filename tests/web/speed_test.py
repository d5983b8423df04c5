#!/usr/bin/python3
"""zolt's page kept fast and lean, measured in one Chromium run: a rerun
(zolt, zolt-draw for the SVG and the DXF, zolt-gcode, and the update of the
page) takes at most RERUN_GOAL_MS median over RERUNS, and the renderer's
memory after LATE reruns stays within MEMORY_GOAL_MB of that after EARLY,
as the page leaves it: what the browser has not yet collected counts, as
it does on the machine of a user. The figures are printed, and those after
a forced collection beside them. A time never fails the test, since the
machine is shared; the memory fails only at FAIL_FACTOR times its goal.
"""
import time

import support as S
from support import PageCase

RERUN_GOAL_MS = 16
RERUNS = 200
MEMORY_GOAL_MB = 50
EARLY, LATE = 10, 1000
FAIL_FACTOR = 2
SETTLE_S = 1.0              # for the memory given back after a collection to show
PROBE_MB = 64

# n reruns, each by Enter in the diameter field, the diameter changed so
# that every output changes; resolves to their times in ms, from Enter to
# the run shown, sorted.
RERUN_JS = """(async (n) => {
    const times = [];
    const field = document.getElementById('diameter');
    const form = document.getElementById('diameter-form');
    for (let i = 0; i < n; i++) {
        const before = Number(document.body.dataset.runs);
        const shown = new Promise((resolve) => {
            const o = new MutationObserver(() => {
                if (Number(document.body.dataset.runs) > before) {
                    o.disconnect();
                    resolve();
                }
            });
            o.observe(document.body, { attributes: true, attributeFilter: ['data-runs'] });
        });
        const t0 = performance.now();
        field.value = (i & 1) ? '1.75' : '1.8';
        form.requestSubmit();
        await shown;
        times.push(performance.now() - t0);
    }
    return times.sort((a, b) => a - b);
})(%d)"""


def renderers(browser):
    return {p["id"] for p in browser.call("SystemInfo.getProcessInfo")["processInfo"] if p["type"] == "renderer"}


def rss_mb(pids):
    total = 0
    for pid in pids:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    total += int(line.split()[1])
    return total / 1024


class Speed(PageCase):

    def renderer_of(self, page, candidates):
        """The renderer process that holds the page, of those started for it:
        the one whose memory grows by PROBE_MB when the page fills as much."""
        base = {pid: rss_mb([pid]) for pid in candidates}
        page.eval("window.probe = new Uint8Array(%d << 20).fill(1); 0" % PROBE_MB)
        grown = {pid: rss_mb([pid]) - base[pid] for pid in candidates}
        page.eval("window.probe = null; 0")
        pid = max(grown, key=grown.get)
        self.assertGreater(grown[pid], PROBE_MB * 3 / 4, "the page's renderer is found: %s" % grown)
        return pid

    def memory(self, page, pids):
        """The renderer's memory as the page leaves it, then after a forced
        collection, in MB."""
        time.sleep(SETTLE_S)
        left = rss_mb(pids)
        page.call("HeapProfiler.collectGarbage")
        time.sleep(SETTLE_S)
        return left, rss_mb(pids)

    def test_rerun_and_memory(self):
        before = renderers(self.browser)
        page = self.open_page()
        pids = {self.renderer_of(page, renderers(self.browser) - before)}
        self.set_fields(page, S.GCODE_BASE)
        self.assertTrue(self.offered(page, "get-gcode"), "zolt-gcode runs in each rerun")

        page.eval(RERUN_JS % EARLY)
        early = self.memory(page, pids)
        times = page.eval(RERUN_JS % RERUNS)
        median = times[len(times) // 2]
        slow = times[len(times) * 95 // 100]
        page.eval(RERUN_JS % (LATE - EARLY - RERUNS))
        late = self.memory(page, pids)
        print("\nrerun: %.1f ms median, %.1f ms at the 95th percentile over %d reruns (goal %d ms median)"
              % (median, slow, RERUNS, RERUN_GOAL_MS))
        print("renderer: %.0f MB after %d reruns, %.0f MB after %d: %+.0f MB (goal within %d MB);"
              " after a forced collection %.0f MB and %.0f MB: %+.0f MB"
              % (early[0], EARLY, late[0], LATE, late[0] - early[0], MEMORY_GOAL_MB, early[1], late[1],
                 late[1] - early[1]))
        self.assertEqual(self.runs(page), LATE + 2, "every rerun was shown")
        self.assertLess(late[0] - early[0], FAIL_FACTOR * MEMORY_GOAL_MB)


if __name__ == "__main__":
    S.main()
