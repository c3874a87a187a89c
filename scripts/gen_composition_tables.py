#!/usr/bin/env python3
"""Writes richtext/encoding/unicode_composition_data.cpp: the Unicode data that canonical
composition (the composing half of NFC) needs, taken from Python's unicodedata:

- the canonical combining class of every character that has a non-zero one, as ranges;
- the primary composites: pairs that compose to one character (composition exclusions,
  singletons and non-starter decompositions left out, as NFC leaves them); read backwards, they
  are also the decompositions of those composites, so those are not stored twice;
- every other canonical decomposition (one level: one or two characters): singletons,
  exclusions and non-starter decompositions;
- the characters that may change when composed with what stands before them: the marks (class
  other than 0) and the starters that a composite takes as its second half (vowel signs of some
  Indic scripts, and the Hangul vowel and trailing jamo, which compose by arithmetic).

Code points of the BMP are stored in 16 bits; the few entries beyond it go in separate tables of
full width, but for the CJK Compatibility Ideographs Supplement, a run of singletons held by
position, each target in 16 bits and a bit for plane 2.

Usage: scripts/gen_composition_tables.py [output.cpp]
"""
import os
import sys
import unicodedata

HANGUL_JAMO_V = range(0x1161, 0x1176)
HANGUL_JAMO_T = range(0x11A8, 0x11C3)
SUPPLEMENT = range(0x2F800, 0x2FA1E)  # CJK Compatibility Ideographs Supplement: all singletons


def ranges(codes):
    """Sorted code points -> [first, last] runs of consecutive ones."""
    out = []
    for code in codes:
        if out and out[-1][1] == code - 1:
            out[-1][1] = code
        else:
            out.append([code, code])
    return out


def build():
    classes = []  # [first, last, class]
    decompositions = []  # (code, first, second or 0)
    compositions = []  # (first, second, composite)
    for code in range(0x110000):
        char = chr(code)
        cls = unicodedata.combining(char)
        if cls:
            if classes and classes[-1][1] == code - 1 and classes[-1][2] == cls:
                classes[-1][1] = code
            else:
                classes.append([code, code, cls])
        mapping = unicodedata.decomposition(char)
        if not mapping or mapping.startswith("<"):
            continue  # none, or a compatibility mapping
        parts = [int(part, 16) for part in mapping.split()]
        decompositions.append((code, parts[0], parts[1] if len(parts) > 1 else 0))
        if (len(parts) == 2 and not unicodedata.combining(chr(parts[0]))
                and unicodedata.normalize("NFC", chr(parts[0]) + chr(parts[1])) == char):
            compositions.append((parts[0], parts[1], code))
    compositions.sort()
    composites = {composite for _, _, composite in compositions}
    decompositions = [d for d in decompositions if d[0] not in composites]
    seconds = {second for _, second, _ in compositions}
    composing = sorted(seconds | {code for first, last, _ in classes for code in range(first, last + 1)}
                       | set(HANGUL_JAMO_V) | set(HANGUL_JAMO_T))
    return classes, decompositions, compositions, ranges(composing)


def rows(items, per_row, format_item):
    return ["    " + " ".join(format_item(item) for item in items[i:i + per_row])
            for i in range(0, len(items), per_row)]


def bmp(entry):
    return max(entry) < 0x10000


def split(entries):
    """Entries -> (those within the BMP, the rest)."""
    return [e for e in entries if bmp(e)], [e for e in entries if not bmp(e)]


def table(kind, name, entries, per_row, width, codes=3):
    """The first `codes` fields are code points, written in hex; the rest are numbers."""
    def entry(e):
        return "{" + ", ".join(f"0x{v:0{width}X}" if i < codes else str(v) for i, v in enumerate(e)) + "},"
    return [f"constexpr {kind} {name}[] = {{", *rows(entries, per_row, entry), "};", ""]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "richtext/encoding/unicode_composition_data.cpp")
    classes, decompositions, compositions, composing = build()
    compositions16, compositions32 = split(compositions)
    composite_order = sorted(range(len(compositions16)), key=lambda i: compositions16[i][2])
    rest16, rest32 = split(decompositions)
    # A range never crosses the end of the BMP (U+FFFF is a noncharacter of class 0).
    classes16 = [c for c in classes if c[1] < 0x10000]
    classes32 = [c for c in classes if c[0] >= 0x10000]
    composing16, composing32 = split(composing)
    singletons32 = [d[:2] for d in rest32 if not d[2] and d[0] not in SUPPLEMENT]
    supplement = [first for code, first, second in rest32 if code in SUPPLEMENT]
    assert [code for code, _, _ in rest32 if code in SUPPLEMENT] == list(SUPPLEMENT)
    assert all(first >> 16 in (0, 2) for first in supplement)
    plane2_bits = [sum(1 << bit for bit, first in enumerate(supplement[i:i + 32]) if first >> 16 == 2)
                   for i in range(0, len(supplement), 32)]
    assert len(classes16) + len(classes32) == len(classes)
    lines = [
        "// Generated by scripts/gen_composition_tables.py: do not edit by hand.",
        f"// Unicode {unicodedata.unidata_version}: combining classes, primary composites and the other",
        "// canonical decompositions, each sorted for binary search.",
        '#include "richtext/encoding/unicode_composition_data.h"',
        "",
        "namespace jov::richtext::unicode_data {",
        "",
        "namespace {",
        "",
        *table("CombiningClassRange16", "kCombiningClasses16", classes16, 5, 4, codes=2),
        *table("CombiningClassRange32", "kCombiningClasses32", classes32, 4, 5, codes=2),
        *table("CodeRange16", "kComposing16", composing16, 6, 4),
        *table("CodeRange32", "kComposing32", composing32, 5, 5),
        *table("Composition16", "kCompositions16", compositions16, 4, 4),
        *table("Composition32", "kCompositions32", compositions32, 3, 5),
        "// kCompositions16 in the order of their composites.",
        "constexpr uint16_t kCompositeOrder[] = {",
        *rows(composite_order, 12, lambda i: f"{i},"),
        "};",
        "",
        *table("Decomposition16", "kPairs16", [d for d in rest16 if d[2]], 4, 4),
        *table("Decomposition32", "kPairs32", [d for d in rest32 if d[2]], 3, 5),
        *table("Singleton16", "kSingletons16", [d[:2] for d in rest16 if not d[2]], 6, 4),
        *table("Singleton32", "kSingletons32", singletons32, 4, 5),
        f"// The singletons of U+{SUPPLEMENT[0]:X} to U+{SUPPLEMENT[-1]:X}, by position: each target's low 16 bits,",
        "// and a bit per entry set when it lies in plane 2 (4 bytes an entry less than a Singleton32).",
        "constexpr uint16_t kSupplementLow[] = {",
        *rows(supplement, 12, lambda first: f"0x{first & 0xFFFF:04X},"),
        "};",
        "constexpr uint32_t kSupplementPlane2[] = {",
        *rows(plane2_bits, 6, lambda bits: f"0x{bits:08X},"),
        "};",
        "",
        "}  // namespace",
        "",
        "std::span<const CombiningClassRange16> combiningClasses16() { return kCombiningClasses16; }",
        "std::span<const CombiningClassRange32> combiningClasses32() { return kCombiningClasses32; }",
        "std::span<const CodeRange16> composing16() { return kComposing16; }",
        "std::span<const CodeRange32> composing32() { return kComposing32; }",
        "std::span<const Composition16> compositions16() { return kCompositions16; }",
        "std::span<const Composition32> compositions32() { return kCompositions32; }",
        "std::span<const uint16_t> compositeOrder() { return kCompositeOrder; }",
        "std::span<const Decomposition16> pairs16() { return kPairs16; }",
        "std::span<const Decomposition32> pairs32() { return kPairs32; }",
        "std::span<const Singleton16> singletons16() { return kSingletons16; }",
        "std::span<const Singleton32> singletons32() { return kSingletons32; }",
        "",
        "char32_t supplementSingleton(char32_t c) {",
        "    if (c < kSupplementFirst || c > kSupplementLast) return 0;",
        "    const size_t i = c - kSupplementFirst;",
        "    return kSupplementLow[i] | char32_t((kSupplementPlane2[i / 32] >> (i % 32)) & 1) << 17;",
        "}",
        "",
        "}  // namespace jov::richtext::unicode_data",
    ]
    with open(output, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
