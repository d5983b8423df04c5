"""The page's option fields against the programs' own --help: each row of
OPTIONS in web/options.js names an option the program has, and shows the
default that the program's --help gives it.

usage: defaults_test.py --node NODE --options web/options.js
                        --draw ZOLT_DRAW --gcode ZOLT_GCODE

A default is concrete when it is a value the option takes: a number for a
number field, X,Y for a point, one of the list's choices for a list (the
page may give the choice's words, A4 for a4). The help's default is read up
to a colon that starts its explanation ("fit: the largest standard scale
..."). Where either side is concrete, both are, and they are the same
text; where both are phrases ("0.1 in, 2 mm", "after the drills"), the
page's wording is its own. A field that the program needs (default '')
has no default in the help.

node reads the table, since it is JavaScript; without node the test is
skipped (status 77).
"""
import argparse
import json
import os
import re
import subprocess
import sys
import unittest

SKIPPED = 77
HELP_TIMEOUT_S = 30
PROGRAMS = ("draw", "gcode")
NUMBER = r"-?[0-9]+(\.[0-9]+)?"
OPTION_LINE = re.compile(r"^  (-[^\s,]+(?:, --[\w-]+)?)")    # an option's first line in --help
OWN_OPTION = re.compile(r"--?[\w-]+")
MORE_LINE = re.compile(r"^   +\S")                            # the lines that go on describing it

# Options of the programs that no field gives: the page sets them itself.
PAGE_OWN = {
    ("draw", "-o"): "the page names each drawing: ZOLT.SVG, ZOLT.DXF, ZOLT.CSV and the files to cut",
    ("draw", "--format"): "each drawing's format is its name's ending",
    ("draw", "--cut"): "the page gives the files to cut, ZOLT-CUT.DXF and ZOLT-CUT.SVG, beside the sheet",
    ("gcode", "-o"): "the page names the program as its control expects, ZOLT.NGC or ZOLT.NC",
    ("gcode", "--tools"): "the page has no file of the shop's tools to give",
    ("gcode", "--match-tolerance"): "it matches the rows of --tools",
    ("gcode", "--optional-stop"): "the default where the control honours M1; --no-optional-stop is the field",
}
# Options of the programs that the page does not offer at all: the part as
# it will be made (its stock, bore and thickness).
for program in PROGRAMS:
    for option in ("--stock", "--bore", "--thickness"):
        PAGE_OWN[(program, option)] = "the part's own options are for the programs alone; the page has none"
ANY_PROGRAM_OWN = ("-h", "--help", "--version")     # not for a run

ARGS = None


def help_options(program):
    """{option: its default in the program's --help, or None}, each
    option's lines joined, for the options it lists."""
    path = getattr(ARGS, program)
    text = subprocess.run([path, "--help"], capture_output=True, timeout=HELP_TIMEOUT_S,
                          check=True).stdout.decode("ascii")
    entries = []                # [names, words]
    for line in text.split("\n"):
        m = OPTION_LINE.match(line)
        if m:
            entries.append([OWN_OPTION.findall(m.group(1)), line[m.end():].strip()])
        elif entries and MORE_LINE.match(line):
            entries[-1][1] += " " + line.strip()
        else:
            entries.append([[], ""])      # a line of another kind ends the one before
    options = {}
    for names, words in entries:
        for name in names:
            options[name] = default_in(words)
    return options


def default_in(words):
    """The text of '(default ...)' in an option's words, without a colon
    after 'default', its parentheses matched; None when there is none."""
    at = words.find("(default")
    if at < 0:
        return None
    depth = 0
    for i in range(at, len(words)):
        depth += {"(": 1, ")": -1}.get(words[i], 0)
        if depth == 0:
            return words[at + len("(default"):i].lstrip(":").strip()
    raise AssertionError("unbalanced parentheses in: " + words)


def concrete(row, text):
    """The value a default stands for when it is one the row's option
    takes, else None (a phrase)."""
    if text is None:
        return None
    kind = row["kind"]
    if kind == "number" and re.fullmatch(NUMBER, text):
        return text
    if kind == "point" and re.fullmatch(NUMBER + "," + NUMBER, text):
        return text
    if kind == "choice":
        for value, words in row["choices"]:
            if text in (value, words):
                return value
    return None


def disagreement(row, help_default):
    """Why the row's default and the help's disagree, or None."""
    page = row.get("default")
    if page is None:
        return None             # a box, whose default is unticked
    if page == "":
        return None if help_default is None else "the page shows no default, --help says " + help_default
    on_page = concrete(row, page)
    in_help = concrete(row, None if help_default is None else help_default.split(":")[0].strip())
    if on_page is None and in_help is None:
        return None
    if on_page != in_help:
        return "the page shows %r, --help says %r" % (page, help_default)
    return None


def page_rows():
    """OPTIONS of web/options.js, as node reads the module."""
    script = ("const { OPTIONS } = await import(process.argv[1]);"
              "process.stdout.write(JSON.stringify(OPTIONS));")
    url = "file://" + os.path.abspath(ARGS.options)
    out = subprocess.run([ARGS.node, "--input-type=module", "-e", script, url],
                         capture_output=True, timeout=HELP_TIMEOUT_S, check=True).stdout
    return json.loads(out)


# The rule itself, on rows made for it: (row, the help's default, whether
# they disagree, why the case is here).
NUMBER_ROW = {"kind": "number", "default": "118"}
LIST_ROW = {"kind": "choice", "default": "A4", "choices": [["a4", "A4"], ["a3", "A3"]]}
RULE_CASES = [
    (NUMBER_ROW, "118", False, "the same number"),
    (NUMBER_ROW, "120", True, "another number"),
    (NUMBER_ROW, "118.0", True, "the same value, but not the text the field shows"),
    (NUMBER_ROW, None, True, "the program has no default: the field shows one it does not take"),
    (NUMBER_ROW, "after the drills", True, "a phrase in the help, a number on the page"),
    ({"kind": "number", "default": "none: G81"}, "G81", False, "two phrases, each in its own words"),
    ({"kind": "number", "default": "0.1 in, 2 mm"}, "2", True, "a phrase on the page, a number in the help"),
    ({"kind": "number", "default": ""}, None, False, "a field the program needs"),
    ({"kind": "number", "default": ""}, "1", True, "a needed field, but the program has a default"),
    (LIST_ROW, "a4", False, "the choice's words on the page, its value in the help"),
    (LIST_ROW, "a3", True, "another choice"),
    (LIST_ROW, "the data file's, unnamed", True, "a choice on the page, a phrase in the help"),
    ({**LIST_ROW, "default": "the data file's"}, "the data file's, unnamed", False,
     "a phrase on both sides of a list"),
    ({"kind": "choice", "default": "fit", "choices": [["fit", "fit"]]}, "fit: the largest standard scale", False,
     "a choice, and the help's explanation after its colon"),
    ({"kind": "point", "default": "0,0"}, "0,0", False, "a point"),
    ({"kind": "point", "default": "0,0"}, "0,1", True, "another point"),
    ({"kind": "flag"}, None, False, "a box has no default"),
]


class Defaults(unittest.TestCase):
    def test_rule(self):
        for row, help_default, differ, why in RULE_CASES:
            with self.subTest(why):
                self.assertEqual(disagreement(row, help_default) is not None, differ,
                                 "%r against %r" % (row, help_default))

    def test_each_field_as_help_says(self):
        helps = {p: help_options(p) for p in PROGRAMS}
        for row in page_rows():
            with self.subTest(program=row["program"], option=row["option"]):
                options = helps[row["program"]]
                self.assertIn(row["option"], options, "zolt-%s --help has no such option" % row["program"])
                self.assertIsNone(disagreement(row, options[row["option"]]))

    def test_each_option_has_a_field(self):
        rows = page_rows()
        for program in PROGRAMS:
            fields = [r["option"] for r in rows if r["program"] == program]
            for option in help_options(program):
                if option in ANY_PROGRAM_OWN or (program, option) in PAGE_OWN:
                    continue
                with self.subTest(program=program, option=option):
                    self.assertIn(option, fields, "no field of the page gives it")


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--node", default="")
    parser.add_argument("--options", required=True)
    for p in PROGRAMS:
        parser.add_argument("--" + p, required=True)
    ARGS, rest = parser.parse_known_args()
    if not ARGS.node or not os.access(ARGS.node, os.X_OK):
        print("skipped: node is needed to read web/options.js, and none was found")
        sys.exit(SKIPPED)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
