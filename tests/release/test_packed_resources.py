#!/usr/bin/env python3
"""resources/pack_resource.py: the packed layout and manifest that go into the program say what
their sources say. The layout's tokens (names, numbers, strings with their blanks, signs) and the
line of each are compared; a blank dropped inside a string, or a line moved, shows here. The
manifest is compared as an XML tree.
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
PACK = os.path.join(RESOURCES, "pack_resource.py")
TOKEN = re.compile(r"//[^\n]*|'[^'\n]*'|#\d+|[A-Za-z_0-9.#$-]+|\S")


def tokens(text):
    """(line, token) pairs, comments left out."""
    out = []
    for number, line in enumerate(text.split("\n"), 1):
        out += [(number, token) for token in TOKEN.findall(line) if not token.startswith("//")]
    return out


def tree(element):
    return (element.tag, sorted(element.attrib.items()), (element.text or "").strip(), [tree(e) for e in element])


class PackedResources(unittest.TestCase):
    def pack(self, kind, text):
        with tempfile.TemporaryDirectory() as temp:
            source, output = os.path.join(temp, "source"), os.path.join(temp, "packed")
            with open(source, "w", encoding="utf-8", newline="") as handle:
                handle.write(text)
            result = subprocess.run([sys.executable, PACK, kind, source, output], capture_output=True, text=True)
            if result.returncode:
                return None, result.stderr
            with open(output, encoding="utf-8", newline="") as handle:
                return handle.read(), ""

    def read(self, name):
        with open(os.path.join(RESOURCES, name), encoding="utf-8", newline="") as handle:
            return handle.read()

    def test_layout_keeps_every_token_on_its_line(self):
        for name, text in (
            ("the main window", self.read("jov80p.layout")),
            ("strings with blanks", "object A: TA\n  // note\n  Caption = ' two  spaces ' + \n"
                                    "    'x = y' #39'q''s: '\n  S = [a, b]\nend\n"),
        ):
            packed, error = self.pack("layout", text)
            self.assertIsNotNone(packed, error)
            self.assertEqual(tokens(packed), tokens(text), name)
            self.assertLess(len(packed.encode()), len(text.encode()), name)

    def test_layout_with_a_string_across_lines_is_refused(self):
        packed, error = self.pack("layout", "object A: TA\n  Caption = 'open\n  still'\nend\n")
        self.assertIsNone(packed)
        self.assertIn("line 2", error)

    def test_manifest_keeps_its_tree(self):
        text = self.read("JOV10S.manifest")
        packed, error = self.pack("manifest", text)
        self.assertIsNotNone(packed, error)
        self.assertEqual(tree(ElementTree.fromstring(packed.encode())), tree(ElementTree.fromstring(text.encode())))
        self.assertNotIn("<!--", packed)


if __name__ == "__main__":
    unittest.main()
