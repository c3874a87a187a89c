#!/usr/bin/env python3
"""scripts/check_includes.sh on small trees: a tree that keeps the layering passes, and each kind of
include line that breaks it fails the check, named by file and line. And the checkout's source
files each have a name of their own."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_includes.sh")

# Files that keep the layering: Windows code in win/ folders (programs too), POSIX in posix/, the
# view's control of the forms layer outside richtext/, each layer including and linking those below.
ALLOWED = {
    "app/win/main.cpp": '#include <windows.h>\n#include "forms/win/form.h"\n',
    "tests/e2e/win/helper.cpp": "#include <windows.h>\n#include <winternl.h>\n",
    "richtext/win/view.cpp": '#include <uxtheme.h>\n#include "common/win/gdi.h"\n#include "richtext/layout/layout.h"\n',
    "richtext/encoding/posix/iconv.cpp": "#include <iconv.h>\n",
    "widgets/win/view_control.h": '#include "forms/win/control.h"\n#include "richtext/win/view.h"\n',
    "forms/form.cpp": '#include "common/color.h"\n#include <string>\n',
    "launch/commands.cpp": '#include "common/utf8.h"\n',
    "intro/win/introduction_view.h": '#include "widgets/win/view_control.h"\n#include "richtext/style/style_sheet.h"\n',
    "app/win/main_form.cpp": '#include "launch/commands.h"\n#include "intro/win/introduction_view.h"\n',
    "tools/rtfdump.cpp": '#include "intro/reading_properties.h"\n#include "forms/layout_resource.h"\n',
    "widgets/CMakeLists.txt": "target_link_libraries(jov_widgets PUBLIC jov_forms)\n"
                              "target_link_libraries(jov_widgets PUBLIC jov_richtext_win)  # the view's control\n",
}

# One breaking line each: (file, line, what the check calls it).
BREAKING = [
    ("app/main.cpp", "#include <windows.h>", "a Windows header outside win/"),
    ("tools/standin/standin.cpp", "#include <shellapi.h>", "a Windows header outside win/"),
    ("forms/layout.cpp", '#include "common/win/gdi.h"', "a win/ header outside win/"),
    ("common/file.cpp", "#include <unistd.h>", "a POSIX header outside posix/"),
    ("richtext/layout/layout.cpp", '#include "widgets/gradient.h"', "the rich text includes the application"),
    ("richtext/win/view.cpp", '#include "forms/win/form.h"', "the rich text includes the application"),
    ("richtext/win/canvas.h", '#  include "intro/reading_properties.h"', "the rich text includes the application"),
    ("common/color.cpp", '#include "forms/layout_values.h"', "common/ includes a layer not below it"),
    ("launch/commands.cpp", '#include "forms/focus_order.h"', "launch/ includes a layer not below it"),
    ("forms/win/form.cpp", '#include "widgets/win/glass_button.h"', "forms/ includes a layer not below it"),
    ("widgets/gradient.cpp", '#include "intro/style_sheet_content.h"', "widgets/ includes a layer not below it"),
    ("intro/win/introduction_view.cpp", '#include "app/win/main_form.h"', "intro/ includes a layer not below it"),
    ("forms/CMakeLists.txt", "target_link_libraries(jov_forms PUBLIC jov_common jov_widgets)",
     "forms/ links a layer not below it"),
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


class SourceNamesTest(unittest.TestCase):
    """No two source files of the checkout share a name, so that a name in a message, a stack or a
    search leads to one file."""

    def test_no_two_source_files_share_a_name(self):
        root = os.path.join(os.path.dirname(SCRIPT), "..")
        places = {}
        for folder, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if not (folder == root and d in ("build", ".git"))]
            for name in files:
                if name.endswith((".cpp", ".h", ".hpp", ".c")):
                    places.setdefault(name, []).append(os.path.relpath(os.path.join(folder, name), root))
        shared = {name: sorted(paths) for name, paths in places.items() if len(paths) > 1}
        self.assertEqual(shared, {})


if __name__ == "__main__":
    sys.exit(unittest.main())
