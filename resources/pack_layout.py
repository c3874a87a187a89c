#!/usr/bin/env python3
"""Packs the main window's layout for the program: empties whole-line comments and drops the
indentation and trailing blanks of every line, about a fifth of the text, which the parser skips
anyway (a string never spans lines, so no blank inside one is touched). Every line stays where it
was, so a layout error still names the source's line. The tests read the source itself.
Usage: pack_layout.py SOURCE OUTPUT"""
import sys


def pack(text):
    lines = []
    for number, line in enumerate(text.split("\n"), 1):
        line = line.strip(" \t\r")
        if line.startswith("//"):
            line = ""
        if line.count("'") % 2:
            # A quote left open would mean a string across lines, which the blanks could be part of.
            sys.exit(f"pack_layout.py: line {number}: odd number of quotes, not packing")
        lines.append(line)
    return "\n".join(lines)


def main(source, output):
    with open(source, encoding="utf-8", newline="") as handle:
        text = handle.read()
    with open(output, "w", encoding="utf-8", newline="") as handle:
        handle.write(pack(text))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
