#!/usr/bin/env python3
"""Draws the program's icon, JOV10S.ico: a blue rounded square with a white "J" above the ruled
line of a ledger, in 256 and 96 pixels (PNG, which keeps the file small) and 48, 32 and 24 pixels
(32-bit BMP), antialiased by supersampling. Standard library only. Usage: make_icon.py OUTPUT.ico"""
import struct
import sys
import zlib

SIZES = (256, 96, 48, 32, 24)
PNG_FROM = 96  # sizes from this one up are stored as PNG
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


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    size = len(rows)
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def bmp(rows):
    """A 32-bit icon DIB: header with doubled height, BGRA rows bottom-up, then the AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + pixels + bytes(mask)


def main(path):
    images = [(size, png(render(size)) if size >= PNG_FROM else bmp(render(size))) for size in SIZES]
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
