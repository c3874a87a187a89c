#!/usr/bin/env python3
"""Packs a text resource for the program, which is read from a disc, leaving out what its reader
skips anyway. The tests and readers of the tree use the sources themselves.

- layout: whole-line comments emptied; the indentation and trailing blanks of every line, and the
  blanks around a property's '=' and an object's ':', dropped: a quarter of the text (a string
  never spans lines and comes after those, so no blank inside one is touched). Every line stays
  where it was, so a layout error still names the source's line.
- manifest: comments and the blanks between and inside tags dropped (attribute values have none).

Usage: pack_resource.py layout|manifest SOURCE OUTPUT"""
import re
import sys


def pack_layout(text):
    lines = []
    for number, line in enumerate(text.split("\n"), 1):
        line = line.strip(" \t\r")
        if line.startswith("//"):
            line = ""
        if line.count("'") % 2:
            # A quote left open would mean a string across lines, which the blanks could be part of.
            sys.exit(f"pack_resource.py: line {number}: odd number of quotes, not packing")
        lines.append(re.sub(r"^(object [A-Za-z_]\w*) *: *|^([A-Za-z_][\w.]*) *= *",
                            lambda m: m.group(1) + ":" if m.group(1) else m.group(2) + "=", line))
    return "\n".join(lines)


def pack_manifest(text):
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    text = re.sub(r">\s+<", "><", text.strip())
    return re.sub(r"\s+", " ", text)


def main(kind, source, output):
    packers = {"layout": pack_layout, "manifest": pack_manifest}
    if kind not in packers:
        sys.exit(__doc__)
    with open(source, encoding="utf-8", newline="") as handle:
        text = handle.read()
    with open(output, "w", encoding="utf-8", newline="") as handle:
        handle.write(packers[kind](text))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
