#!/usr/bin/env python3
"""scripts/check_includes.sh on small trees: a tree that keeps the layering passes, and each kind of
include line that breaks it fails the check, named by file and line."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_includes.sh")

# Files that keep the layering: Windows code in win/ folders (programs too), POSIX in posix/, the
# view's control of the forms layer outside richtext/.
ALLOWED = {
    "app/win/main.cpp": '#include <windows.h>\n#include "forms/win/form.h"\n',
    "tests/e2e/win/helper.cpp": "#include <windows.h>\n#include <winternl.h>\n",
    "richtext/win/view.cpp": '#include <uxtheme.h>\n#include "common/win/gdi.h"\n#include "richtext/layout/layout.h"\n',
    "richtext/encoding/posix/iconv.cpp": "#include <iconv.h>\n",
    "widgets/win/view_control.h": '#include "forms/win/control.h"\n#include "richtext/win/view.h"\n',
    "forms/form.cpp": '#include "common/color.h"\n#include <string>\n',
}

# One breaking line each: (file, line, what the check calls it).
BREAKING = [
    ("app/main.cpp", "#include <windows.h>", "a Windows header outside win/"),
    ("tools/standin/standin.cpp", "#include <shellapi.h>", "a Windows header outside win/"),
    ("forms/layout.cpp", '#include "common/win/gdi.h"', "a win/ header outside win/"),
    ("common/file.cpp", "#include <unistd.h>", "a POSIX header outside posix/"),
    ("richtext/layout/layout.cpp", '#include "widgets/gradient.h"', "the rich text includes the application"),
    ("richtext/win/view.cpp", '#include "forms/win/form.h"', "the rich text includes the application"),
    ("richtext/win/canvas.h", '#  include "intro/read_settings.h"', "the rich text includes the application"),
]


def write_tree(root, files):
    for name, text in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "a", encoding="utf-8") as out:
            out.write(text)


def check(root):
    return subprocess.run(["bash", SCRIPT, root], capture_output=True, text=True)


class CheckIncludesTest(unittest.TestCase):
    def test_a_tree_within_the_layering_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, ALLOWED)
            result = check(root)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_breaking_line_fails_and_is_named(self):
        for name, line, rule in BREAKING:
            with self.subTest(name=name, line=line), tempfile.TemporaryDirectory() as root:
                write_tree(root, ALLOWED)
                write_tree(root, {name: line + "\n"})
                result = check(root)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                faults = [row for row in result.stdout.splitlines() if "<-" in row]
                self.assertEqual(len(faults), 1, result.stdout)
                self.assertTrue(faults[0].startswith(f"{name}:"), faults[0])
                self.assertTrue(faults[0].endswith(f"<- {rule}"), faults[0])


if __name__ == "__main__":
    sys.exit(unittest.main())
