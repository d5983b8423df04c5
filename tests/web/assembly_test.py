"""web/assemble.cmake's joining of the page's modules, on small pages made
for it: what it joins runs as modules would, and what it cannot join stops
it, with its reason.

usage: assembly_test.py --cmake CMAKE --assemble web/assemble.cmake
                        --node NODE --work DIR

node runs the joined script; without node the test is skipped (status 77).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import unittest

SKIPPED = 77
RUN_TIMEOUT_S = 60
INDEX = """<!DOCTYPE html>
<meta http-equiv="Content-Security-Policy" content="script-src {{SCRIPT_HASHES}}">
<link rel="stylesheet" href="style.css">
<textarea>{{ZOLT.DAT}}</textarea>
<script src="page.js"></script>
"""

ARGS = None

# Modules that join: each keeps its own names, takes what it imports, and
# runs after it; `say` is node's console.log. (files, what the run prints,
# why the case is here)
JOINED = [
    ({"main.js": "import { twice } from './b.js';\nimport { ONE } from './a.js';\nsay(twice(ONE));\n",
      "a.js": "export const ONE = 1;\n",
      "b.js": "import { ONE } from './a.js';\nexport function twice(x)\n{\n    return 2 * x * ONE;\n}\n"},
     "2\n", "a module runs after the modules it imports, whatever the order of the list"),
    ({"main.js": "import { name } from './a.js';\nconst secret = 'main';\nsay(name() + ' ' + secret);\n",
      "a.js": "const secret = 'a';\nexport function name()\n{\n    return secret;\n}\n"},
     "a main\n", "a name not exported stays its module's own, even where another has the same"),
    ({"main.js": "import {\n    late,\n    ready\n} from './a.js';\nsay(ready + late());\n",
      "a.js": "export const ready = 'ready ';\nexport async function late() {}\nexport function late2() {}\n"
              "export class Box {}\n"},
     "ready [object Promise]\n", "an import over several lines; each form of export"),
    ({"main.js": "say(typeof document);\n"},
     "undefined\n", "one module alone: nothing imports it, and it starts the page"),
]

# Pages that do not join: (files, the words of the refusal, why)
REFUSED = [
    ({"main.js": "import { two } from './a.js';\nsay(two);\n", "a.js": "export const one = 1;\n"},
     "main.js imports two from a.js, which does not export it", "a name that the file does not export"),
    ({"main.js": "import { one } from './c.js';\nsay(one);\n"},
     "main.js imports c.js, which is not a script of the page", "a file that is not on the list"),
    ({"main.js": "import { a } from './a.js';\nsay(a);\n",
      "a.js": "import { b } from './b.js';\nexport const a = b;\n",
      "b.js": "import { a } from './a.js';\nexport const b = a;\n"},
     "import each other in a circle", "a circle of imports"),
    ({"main.js": "say(1);\n", "a.js": "export const a = 1;\n"},
     "one script that nothing imports", "a module that nothing imports beside the one that starts the page"),
    ({"main.js": "import one from './a.js';\nsay(one);\n", "a.js": "export const one = 1;\n"},
     "an import the page's assembly cannot join", "a default import"),
    ({"main.js": "import { one as uno } from './a.js';\nsay(uno);\n", "a.js": "export const one = 1;\n"},
     "cannot import \"one as uno\" from a.js", "an import renamed"),
    ({"main.js": "import { one } from './a.js';\nsay(one);\n", "a.js": "const one = 1;\nexport { one };\n"},
     "an export the page's assembly cannot join", "an export list"),
    ({"main.js": "import { one } from './a.js';\nsay(one);\n", "a.js": "export let one = 1;\n"},
     "an export the page's assembly cannot join", "an exported binding that may change"),
    ({"main.js": "say('</script>');\n"},
     "cannot be inlined", "text that would end the page's <script>"),
]


def assemble(name, files):
    """Writes the page of `files` (the modules, on the list in reverse
    order of their names) in a folder of its own; returns (status, what
    cmake said, the page's script or None)."""
    folder = os.path.join(ARGS.work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for f, text in {"index.html": INDEX, "style.css": "", "ZOLT.DAT": "", **files}.items():
        with open(os.path.join(folder, f), "w") as out:
            out.write(text)
    page = os.path.join(folder, "zolt.html")
    scripts = ";".join(sorted(files, reverse=True))
    r = subprocess.run([ARGS.cmake, "-DOUT=" + page, "-DWEB=" + folder, "-DSAMPLE=" + os.path.join(folder, "ZOLT.DAT"),
                        "-DPROGRAMS=", "-DSCRIPTS=", "-DPAGE_SCRIPTS=" + scripts, "-P", ARGS.assemble],
                       capture_output=True, text=True, timeout=RUN_TIMEOUT_S)
    script = None
    if r.returncode == 0:
        with open(page) as f:
            script = re.search(r"<script>(.*?)</script>", f.read(), re.S).group(1)
    return r.returncode, r.stdout + r.stderr, script


class Assembly(unittest.TestCase):
    def test_joined_modules_run_as_modules(self):
        for i, (files, printed, why) in enumerate(JOINED):
            with self.subTest(why):
                status, said, script = assemble("joined-%d" % i, files)
                self.assertEqual(status, 0, said)
                r = subprocess.run([ARGS.node, "-e", "const say = console.log;\n" + script],
                                   capture_output=True, text=True, timeout=RUN_TIMEOUT_S)
                self.assertEqual((r.returncode, r.stderr), (0, ""))
                self.assertEqual(r.stdout, printed)

    def test_what_cannot_be_joined_stops_it(self):
        for i, (files, words, why) in enumerate(REFUSED):
            with self.subTest(why):
                status, said, _ = assemble("refused-%d" % i, files)
                self.assertNotEqual(status, 0, "joined")
                self.assertIn(words, " ".join(said.split()))


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--assemble", required=True)
    parser.add_argument("--node", default="")
    parser.add_argument("--work", required=True)
    ARGS, rest = parser.parse_known_args()
    if not ARGS.node or not os.access(ARGS.node, os.X_OK):
        print("skipped: node is needed to run the joined script, and none was found")
        sys.exit(SKIPPED)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
