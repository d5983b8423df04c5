#!/usr/bin/python3
"""What zolt's page keeps and takes: the data file and every field in
localStorage across a reload, a job for each copy of the page, a job of
another version taken field by field, in a link's fragment across browsers,
a link that cannot be read left out whole, and the data files it is given:
a file too large or not text refused before the editor, the same file
opened again after a change read again, a file not in UTF-8 edited in its
own encoding.
"""
import base64
import json
import os
import shutil
import time

import support as S
from support import Native, PageCase

MAX_DATA_BYTES = 1048576            # 1 MiB, the largest data file the page takes
NUL_WINDOW = 4096                   # a NUL in the first 4 KB: no text file
LARGE_BYTES = 20 * MAX_DATA_BYTES
REFUSAL_GOAL_MS = 100               # a large file is refused at once
FAIL_FACTOR = 2                     # the machine is shared: only twice the goal fails

# A page as a user leaves it: a data file typed, both answers, and fields
# of both programs, a box among them.
DATA = "A FLANGE\nSTARTOFDATA\n0.25\n0.5\n0.25\n0.5\n0.375\n"
FIELDS = {"spacing": "0.125", "diameter": "2.5", "draw-start-angle": "15", "draw-centre-x": "3",
          "gcode-units": "in", "gcode-depth": "0.3", "gcode-feed": "4", "gcode-peck": "0.1",
          "gcode-allow-overlap": True}


def link_of(saved):
    """A link's fragment for a saved page, made here as the page documents it."""
    text = base64.urlsafe_b64encode(json.dumps(saved).encode()).decode().rstrip("=")
    return "#zolt1:" + text


def saved(data, fields):
    return {"v": 1, "data": base64.b64encode(data).decode(), "name": "", "fields": fields}


SHARED_KEY = "zolt.page"            # where every copy kept one job, before each kept its own


def own_key(path):
    """The key under which the copy of the page at `path` keeps its job."""
    return "zolt.page:" + S.file_url(path)[len("file://"):]


# A job an older version of the page kept: a field this page does not have,
# a value a list of this page does not hold, a member of its own; and
# every field this page has but two left out.
OLDER_ASIDE = {"gcode-warp": "9", "gcode-coolant": "through the spindle", "__proto__": "a name like any"}
OLDER_JOB = {**saved(DATA.encode(), {"spacing": "0.2", "gcode-units": "mm", **OLDER_ASIDE}),
             "tools": [{"n": 1, "d": 0.25}]}

# A file not in UTF-8, edited as Windows-1252: a title with a letter of it,
# lines ended by CR LF, a remark with the five bytes Windows-1252 leaves
# undefined. A file in UTF-8: a byte order mark, a letter of two bytes, CR
# LF, a CR alone. Each row an edit typed over the editor's text, and the
# bytes the file must then hold.
CP1252 = (b"FLANGE \xd8 40 \x80\r\nSTARTOFDATA\r\n0.5 ; \x81\x8d\x8f\x90\x9d \xe9\r\n0.25\r\n0.5\r\n"
          b"0.375\n")
UTF8 = b"\xef\xbb\xbfFLANGE \xc3\x98 40\r\nSTARTOFDATA\r0.5\r\n0.25\n0.5\r\n"
UNDEFINED_IN_1252 = (0x81, 0x8D, 0x8F, 0x90, 0x9D)     # shown as the control characters of their numbers
FILE_EDITS = [
    ("a digit changed", CP1252, "0.25\n", "0.35\n", CP1252.replace(b"0.25", b"0.35")),
    ("a letter typed into the title", CP1252, "FLANGE", "FLANGES", CP1252.replace(b"FLANGE", b"FLANGES")),
    ("a line added: the file's line ending", CP1252, "0.5\n0.375", "0.5\n0.3\n0.375",
     CP1252.replace(b"0.5\r\n0.375", b"0.5\r\n0.3\r\n0.375")),
    ("a letter Windows-1252 has not: a ?", CP1252, "FLANGE", "FLANGE \u03a9",
     CP1252.replace(b"FLANGE", b"FLANGE ?")),
    ("UTF-8: a digit changed, the mark, the letter and each line's ending kept", UTF8, "0.25", "0.35",
     UTF8.replace(b"0.25", b"0.35")),
    ("UTF-8: a letter of four bytes typed", UTF8, "40", "40 \U0001d6c0",
     UTF8.replace(b"40", "40 \U0001d6c0".encode())),
]


def shown_text(data):
    """Bytes as the editor shows them: UTF-8, or else Windows-1252 as a
    browser reads it; each CR LF, and each CR alone, a line feed."""
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = "".join(chr(b) if b in UNDEFINED_IN_1252 else bytes([b]).decode("cp1252") for b in data)
    return text.replace("\r\n", "\n").replace("\r", "\n")


class Keep(PageCase):

    def leave(self, page):
        """Types the page's data and fields, as a user leaves it."""
        self.set_fields(page, {"data": DATA, **FIELDS})

    def check_left(self, page, what):
        """The page shows DATA and FIELDS, and its first run was of them."""
        self.assertEqual(self.value(page, "data"), DATA, what)
        for element_id, v in FIELDS.items():
            got = page.eval("document.getElementById('%s').%s" % (element_id,
                            "checked" if isinstance(v, bool) else "value"))
            self.assertEqual(got, v, "%s: %s" % (what, element_id))
        native = Native(DATA.encode(), [FIELDS["spacing"], FIELDS["diameter"]], self.work)
        self.check_zolt(page, native, what)
        self.assertIn("--start-angle 15", self.text(page, "gcode-command"), what)

    def test_kept_across_a_reload(self):
        page = self.open_page()
        self.leave(page)
        page.reload()
        self.settle(page, 0)
        self.assertEqual(self.runs(page), 1, "restored before the first run")
        self.check_left(page, "after a reload")

    def test_measure_kept_across_a_reload(self):
        """The spacing measured straight across, and a list of alternatives,
        are kept like every field: zolt-fit runs again on opening."""
        page = self.open_page()
        fields = {**S.GCODE_BASE, **S.MEASURED_ACROSS, "spacing": "0.1", "diameter": "1.75",
                  "gcode-choose-spindle": "--spindle-by-hand"}
        self.set_fields(page, fields)
        page.reload()
        self.settle(page, 0)
        for element_id, v in fields.items():
            self.assertEqual(self.value(page, element_id), v, element_id)
        native = S.NativeFit(S.read(S.ARGS.sample), "0.1", "1.75", self.work)
        self.assertEqual(self.bytes_of(page, "report"), native.report)
        self.assertIn("--spindle-by-hand", self.text(page, "gcode-command"))

    def test_a_file_kept_byte_for_byte(self):
        """A file's bytes, not the editor's text of them, are kept."""
        raw = b"STARTOFDATA\r\n\xff0.5\r\n0.25\n"
        path = os.path.join(self.work, "RAW.DAT")
        with open(path, "wb") as f:
            f.write(raw)
        page = self.open_page()
        self.choose_file(page, path)
        self.settle(page, 1)
        page.reload()
        self.settle(page, 0)
        self.check_zolt(page, Native(raw, ["", ""], self.work), "a file kept")
        self.assertIn("RAW.DAT", self.text(page, "data-source"))

    def kept(self, page, key):
        text = page.eval("localStorage.getItem(%s)" % json.dumps(key))
        return json.loads(text) if text is not None else None

    def test_each_copy_keeps_its_own(self):
        """Two copies of the page in two folders, opened in one browser (one
        localStorage for every page from disk): each opens with its own job."""
        copies = []
        for name in ("shop", "home"):
            folder = os.path.join(self.work, name)
            os.makedirs(folder, exist_ok=True)
            copies.append(shutil.copy(S.ARGS.page, os.path.join(folder, "zolt.html")))
        jobs = [{"spacing": "0.125", "diameter": "2.5"}, {"spacing": "0.3", "diameter": ""}]
        first = self.open_page(url=S.file_url(copies[0]))
        self.set_fields(first, {"data": DATA, **jobs[0]})
        second = self.open_page(url=S.file_url(copies[1]), context=first.context)
        self.assertEqual(self.fields_answers(second), ["", ""], "the second copy opens afresh")
        self.set_fields(second, jobs[1])
        for path, job in zip(copies, jobs):
            with self.subTest(copy=path):
                page = self.open_page(url=S.file_url(path), context=first.context)
                self.assertEqual(self.fields_answers(page), [job["spacing"], job["diameter"]])
                self.assertIsNotNone(self.kept(page, own_key(path)))
                self.assertIsNone(self.kept(page, SHARED_KEY), "no copy writes the key they all shared")

    def test_another_versions_job_field_by_field(self):
        """An older copy's job, lacking fields this page has and holding
        some it lacks, at this copy's path: what this page knows restored,
        the rest named in a note and written back as it was."""
        page = self.open_page()
        page.eval("localStorage.setItem(%s, %s)" % (json.dumps(own_key(S.ARGS.page)),
                                                    json.dumps(json.dumps(OLDER_JOB))))
        page.reload()
        self.settle(page, 0)
        self.assertEqual(self.value(page, "data"), DATA)
        self.assertEqual(self.fields_answers(page), ["0.2", ""], "a field left out is empty")
        self.assertEqual(self.value(page, "gcode-units"), "mm")
        self.assertEqual(self.value(page, "gcode-coolant"), "", "a value its list has not")
        self.check_zolt(page, Native(DATA.encode(), ["0.2", ""], self.work), "the older job")
        note = self.text(page, "page-note")
        self.assertTrue(self.shown(page, "page-note"))
        for id, v in OLDER_ASIDE.items():
            self.assertIn("%s \u201c%s\u201d" % (id, v), note)
        # kept as it was while this page runs, until its own field is filled
        self.set_fields(page, {"spacing": "0.3"})
        job = self.kept(page, own_key(S.ARGS.page))
        self.assertEqual(job["fields"]["spacing"], "0.3")
        self.assertEqual({k: job["fields"][k] for k in OLDER_ASIDE}, OLDER_ASIDE)
        self.assertEqual(job["tools"], OLDER_JOB["tools"])
        self.set_fields(page, {"gcode-coolant": "flood"})
        self.assertEqual(self.kept(page, own_key(S.ARGS.page))["fields"]["gcode-coolant"], "flood")

    def test_shared_job_taken_once(self):
        """The job every copy kept under one key is taken by a copy with no
        job of its own, and left there for the others."""
        page = self.open_page()
        shared = json.dumps(saved(DATA.encode(), {"spacing": "0.125"}))
        # as a copy finds it that never ran before: its own key unwritten
        page.eval("localStorage.removeItem(%s); localStorage.setItem('%s', %s)"
                  % (json.dumps(own_key(S.ARGS.page)), SHARED_KEY, json.dumps(shared)))
        page.reload()
        self.settle(page, 0)
        self.assertEqual(self.fields_answers(page), ["0.125", ""], "taken")
        self.set_fields(page, {"spacing": "0.2"})
        page.reload()
        self.settle(page, 0)
        self.assertEqual(self.fields_answers(page), ["0.2", ""], "this copy's own job, from then on")
        self.assertEqual(page.eval("localStorage.getItem('%s')" % SHARED_KEY), shared, "left for the others")

    def test_a_file_edited_in_its_encoding(self):
        page = self.open_page()
        for i, (why, raw, old, new, expected) in enumerate(FILE_EDITS):
            with self.subTest(why=why):
                path = os.path.join(self.work, "FLANGE-%d.DAT" % i)
                with open(path, "wb") as f:
                    f.write(raw)
                before = self.runs(page)
                self.choose_file(page, path)
                self.settle(page, before)
                text = self.value(page, "data")
                self.assertEqual(text, shown_text(raw), why + ": as the editor shows it")
                self.assertEqual("Windows-1252" in self.text(page, "data-source"), raw == CP1252, why)
                self.set_fields(page, {"data": text.replace(old, new, 1)})
                job = self.kept(page, own_key(S.ARGS.page))
                self.assertEqual(base64.b64decode(job["data"]), expected, why + ": every other byte the same")
                native = Native(expected, ["", ""], self.work)
                self.check_zolt(page, native, why)
                folder = os.path.join(self.work, "edited")
                self.assertEqual(self.download(page, "get-svg", folder), ("ZOLT.SVG", native.draw("ZOLT.SVG")[1]),
                                 why + ": the sheet, its title of the file's first line")
                self.assertEqual("\u201c\u03a9\u201d" in self.text(page, "data-source"), "\u03a9" in new, why)

    def test_link_round_trip(self):
        page = self.open_page()
        self.leave(page)
        before = self.runs(page)
        page.eval("document.getElementById('copy-link').click()")
        page.wait_for("document.getElementById('link').value !== ''", "the link")
        link = page.eval("location.href")
        self.assertEqual(self.value(page, "link"), link, "the link is shown and in the address")
        self.assertTrue(link.startswith(S.file_url(S.ARGS.page) + "#zolt1:"), link)
        self.assertEqual(self.runs(page), before, "copying runs nothing")
        # a browser that kept nothing opens it as it was left
        other = self.open_page(url=link)
        self.assertEqual(self.runs(other), 1)
        self.check_left(other, "opened from the link")
        # a change of a field: the address no longer holds the old link
        self.set_fields(other, {"spacing": "0.2"})
        self.assertEqual(other.eval("location.hash"), "")

    def test_link_made_by_hand(self):
        """The fragment's form is the documented one: a link written here opens."""
        fields = {"spacing": "0.2", "gcode-units": "mm", "gcode-allow-overlap": True}
        page = self.open_page(url=S.file_url(S.ARGS.page) + link_of(saved(DATA.encode(), fields)))
        self.assertEqual(self.value(page, "spacing"), "0.2")
        self.assertEqual(self.value(page, "diameter"), "", "a field left out is empty")
        self.assertTrue(page.eval("document.getElementById('gcode-allow-overlap').checked"))
        self.check_zolt(page, Native(DATA.encode(), ["0.2", ""], self.work), "a link written by hand")

    def test_corrupt_fragment(self):
        good = link_of(saved(b"STARTOFDATA\n9\n", {"spacing": "0.4"}))
        rows = [
            ("not base64", "#zolt1:@@@@"),
            ("base64 of no JSON", "#zolt1:" + base64.urlsafe_b64encode(b"{spacing: 0.4").decode()),
            ("cut short", good[:len(good) // 2]),
            ("another version", good.replace("#zolt1:", "#zolt7:")),
            ("a field the page does not have",
             link_of(saved(b"STARTOFDATA\n9\n", {"spacing": "0.4", "gcode-warp": "9"}))),
            ("a choice its list does not have",
             link_of(saved(b"STARTOFDATA\n9\n", {"spacing": "0.4", "gcode-units": "furlong"}))),
            ("a box given a word", link_of(saved(b"STARTOFDATA\n9\n", {"gcode-allow-overlap": "yes"}))),
            ("data that is no base64", link_of({"v": 1, "data": "%%", "name": "", "fields": {}})),
        ]
        first = self.open_page()
        self.leave(first)
        for why, fragment in rows:
            with self.subTest(why=why):
                # in the browser that kept the page: what it kept, and a note
                page = self.open_page(url=S.file_url(S.ARGS.page) + fragment, context=first.context)
                self.assertEqual(self.runs(page), 1)
                self.check_left(page, why)
                self.assertIn("could not be read", self.text(page, "page-note"), why)
                self.assertTrue(self.shown(page, "page-note"), why)
                page.close()
                self.pages.remove(page)

    def test_fragment_changed_in_the_same_tab(self):
        """A link pasted into the tab that shows the page is taken as on
        opening; one that cannot be read changes nothing, and says so."""
        page = self.open_page()
        self.leave(page)
        before = self.runs(page)
        fields = {"spacing": "0.2", "diameter": "", "gcode-units": "mm", "gcode-allow-overlap": True}
        page.eval("location.hash = %s" % S.json_text(link_of(saved(b"STARTOFDATA\n9\n8\n", fields))))
        self.settle(page, before)
        self.assertEqual(self.value(page, "data"), "STARTOFDATA\n9\n8\n")
        self.assertEqual(self.value(page, "draw-start-angle"), "", "a field the link leaves out is emptied")
        self.assertTrue(page.eval("document.getElementById('gcode-allow-overlap').checked"))
        self.check_zolt(page, Native(b"STARTOFDATA\n9\n8\n", ["0.2", ""], self.work), "a link pasted")
        self.assertTrue(page.eval("location.hash").startswith("#zolt1:"), "the address keeps the link it shows")
        self.leave(page)
        good = link_of(saved(b"STARTOFDATA\n9\n", {"spacing": "0.4"}))
        for why, fragment in [("not base64", "#zolt1:@@@@"), ("cut short", good[:len(good) // 2]),
                              ("another version", good.replace("#zolt1:", "#zolt7:"))]:
            with self.subTest(why=why):
                before = self.runs(page)
                page.eval("document.getElementById('page-note').hidden = true; location.hash = %s"
                          % S.json_text(fragment))
                page.wait_for("!document.getElementById('page-note').hidden", "the note")
                self.assertIn("could not be read", self.text(page, "page-note"), why)
                self.assertEqual(page.eval("location.hash"), "", why + ": taken out of the address")
                self.assertEqual(self.runs(page), before, why + ": nothing run")
                self.check_left(page, why)

    def test_large_file_refused_at_once(self):
        path = os.path.join(self.work, "LARGE.DAT")
        with open(path, "wb") as f:
            f.write(b"STARTOFDATA\n" + b"0.5\n" * (LARGE_BYTES // 4))
        page = self.open_page()
        before = self.runs(page)
        # the page's own time, from the chooser's change to the refusal shown
        page.eval("""window.timing = new Promise((resolve) => {
            let t0 = 0;
            document.getElementById('data-file').addEventListener('change', () => { t0 = performance.now(); },
                                                                   { capture: true, once: true });
            new MutationObserver((m, o) => { o.disconnect(); resolve(performance.now() - t0); })
                .observe(document.getElementById('file-refusal'), { childList: true, characterData: true,
                                                                    subtree: true });
        }); 0""")
        t0 = time.monotonic()
        self.choose_file(page, path)
        ms = page.eval("window.timing")
        wall_ms = (time.monotonic() - t0) * 1000
        print("\na %d MiB file refused in %.1f ms in the page, %.1f ms as the test saw it (goal %d ms)"
              % (LARGE_BYTES >> 20, ms, wall_ms, REFUSAL_GOAL_MS))
        self.assertLess(ms, FAIL_FACTOR * REFUSAL_GOAL_MS)
        self.assertEqual(self.text(page, "file-refusal"),
                         "LARGE.DAT was not opened: it has %s bytes, and a data file may have 1,048,576"
                         " (1 MiB) at most." % format(os.path.getsize(path), ","))
        self.assertEqual(self.value(page, "data"), S.read(S.ARGS.sample).decode(), "the editor keeps its text")
        self.assertEqual(self.runs(page), before, "nothing was run")

    def test_files_at_the_limits(self):
        """The largest file taken and the least refused; a NUL at the last
        byte that is looked at, and at the first that is not."""
        line = b"; a remark, to make the file as long as wanted\n"
        rows = [
            ("1 MiB exactly: taken", MAX_DATA_BYTES, None, True),
            ("a byte more: refused", MAX_DATA_BYTES + 1, None, False),
            ("a NUL at the last byte of the first 4 KB: refused", 2 * NUL_WINDOW, NUL_WINDOW - 1, False),
            ("a NUL just past the first 4 KB: taken", 2 * NUL_WINDOW, NUL_WINDOW, True),
        ]
        page = self.open_page()
        for why, size, nul, taken in rows:
            with self.subTest(why=why):
                data = bytearray(b"STARTOFDATA\n0.5\n0.25\n0.5\n" + line * (size // len(line)))
                data = data[:size] + b"\n" * (size - len(data))
                if nul is not None:
                    data[nul] = 0
                path = os.path.join(self.work, "LIMIT.DAT")
                with open(path, "wb") as f:
                    f.write(data)
                before = self.runs(page)
                self.choose_file(page, path)
                if taken:
                    self.settle(page, before)
                    self.assertTrue(page.eval("document.getElementById('file-refusal').hidden"), why)
                    self.check_zolt(page, Native(bytes(data), ["", ""], self.work), why)
                else:
                    page.wait_for("!document.getElementById('file-refusal').hidden", why)
                    self.assertIn("LIMIT.DAT was not opened", self.text(page, "file-refusal"), why)
                    self.assertEqual(self.runs(page), before, why + ": nothing was run")

    def test_nul_refused_before_the_editor(self):
        garbage = os.path.join(S.ARGS.golden, "garbage_data_file", "before", "ZOLT.DAT")
        page = self.open_page()
        self.choose_file(page, garbage)
        page.wait_for("!document.getElementById('file-refusal').hidden", "the refusal")
        self.assertEqual(self.text(page, "file-refusal"),
                         "ZOLT.DAT was not opened: it holds NUL bytes in its first 4 KB,"
                         " so it is no text file of hole diameters.")
        self.assertEqual(self.value(page, "data"), S.read(S.ARGS.sample).decode(), "the editor keeps its text")

    def test_same_file_twice(self):
        """The same file chosen again after it changed on disk gives its new bytes."""
        path = os.path.join(self.work, "PART.DAT")
        page = self.open_page()
        for data in (b"STARTOFDATA\n1\n2\n3\n", b"STARTOFDATA\n4\n4\n4\n4\n"):
            with self.subTest(data=data):
                with open(path, "wb") as f:
                    f.write(data)
                before = self.runs(page)
                self.choose_file(page, path)
                self.settle(page, before)
                self.assertEqual(self.value(page, "data"), data.decode())
                self.check_zolt(page, Native(data, ["", ""], self.work), "opened")
                self.assertEqual(self.value(page, "data-file"), "", "the chooser is empty again")


if __name__ == "__main__":
    S.main()
