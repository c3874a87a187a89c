#!/usr/bin/env python3
"""Draws the program's icon, JOV10S.ico: a blue rounded square with a white "J" above the ruled
line of a ledger, in 256, 96, 48, 32 and 24 pixels, antialiased by supersampling. Every size is a
PNG (Windows reads PNG icon images of any size since Vista): a 32-bit BMP entry would be 3 to 7
times larger, and the icon is part of the program read from a disc. Standard library only.
Usage: make_icon.py OUTPUT.ico"""
import struct
import sys
import zlib

SIZES = (256, 96, 48, 32, 24)
TOP, BOTTOM = (0x4A, 0x7F, 0xE8), (0x1B, 0x3A, 0x9C)  # the square's vertical gradient
LINE = (0xC4, 0xCA, 0xF7)                              # the ledger's rule


def rounded_square(x, y, radius):
    """Inside the unit square with rounded corners."""
    cx = min(max(x, radius), 1 - radius)
    cy = min(max(y, radius), 1 - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def letter_j(x, y):
    """A bold "J": a top bar, a stem, and a hook curving left at the bottom."""
    if 0.36 <= x <= 0.72 and 0.16 <= y <= 0.26:
        return True
    if 0.52 <= x <= 0.66 and 0.16 <= y <= 0.56:
        return True
    # hook: a half ring centred below the stem's middle
    cx, cy, outer, inner = 0.43, 0.56, 0.23, 0.09
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    return y >= cy and inner ** 2 <= d2 <= outer ** 2 and x <= 0.66


def ledger_rule(x, y):
    """The ruled line of a ledger page under the letter."""
    return 0.22 <= x <= 0.78 and abs(y - 0.84) <= 0.018


def sample(x, y):
    """RGBA at a point of the unit square."""
    if not rounded_square(x, y, 0.2):
        return (0, 0, 0, 0)
    if letter_j(x, y):
        return (255, 255, 255, 255)
    if ledger_rule(x, y):
        return LINE + (255,)
    t = y
    return tuple(round(a + (b - a) * t) for a, b in zip(TOP, BOTTOM)) + (255,)


def render(size):
    """Rows of RGBA tuples, top row first."""
    grid = 4 if size <= 96 else 3
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(grid):
                for sx in range(grid):
                    r, g, b, a = sample((px + (sx + 0.5) / grid) / size, (py + (sy + 0.5) / grid) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3]
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((acc[0] // alpha, acc[1] // alpha, acc[2] // alpha, alpha // (grid * grid)))
        rows.append(row)
    return rows


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filter_choices(line, above):
    """One scan line under each of PNG's five filters."""
    left = bytes(4) + line[:-4]
    upper_left = bytes(4) + above[:-4]
    return [
        line,
        bytes((x - a) & 0xFF for x, a in zip(line, left)),
        bytes((x - b) & 0xFF for x, b in zip(line, above)),
        bytes((x - (a + b) // 2) & 0xFF for x, a, b in zip(line, left, above)),
        bytes((x - paeth(a, b, c)) & 0xFF for x, a, b, c in zip(line, left, above, upper_left)),
    ]


def smallest_stream(rows):
    """The image's compressed scan lines under the filter choice that gives the fewest bytes: one
    filter for every line, or per line the one with the smallest sum of magnitudes."""
    lines = [bytes(c for pixel in row for c in pixel) for row in rows]
    choices = [filter_choices(line, above) for line, above in zip(lines, [bytes(len(lines[0]))] + lines)]
    streams = [b"".join(bytes((kind,)) + options[kind] for options in choices) for kind in range(5)]
    adaptive = b""
    for options in choices:
        cost = [sum(v if v < 128 else 256 - v for v in option) for option in options]
        kind = cost.index(min(cost))
        adaptive += bytes((kind,)) + options[kind]
    return min((zlib.compress(raw, 9) for raw in streams + [adaptive]), key=len)


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    size = len(rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", smallest_stream(rows)) + chunk(b"IEND", b"")


def main(path):
    images = [(size, png(render(size))) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        dim = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    with open(path, "wb") as handle:
        handle.write(out)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
