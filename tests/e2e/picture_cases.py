"""End-to-end cases of the pictures of the introduction: pictures that cost far more than their bytes
(a one-colour PNG of 8192 x 8192 inflates a thousandfold) leave the window painting at once and the
launcher's memory bounded. Run through run_e2e.py like the others.
"""
import os
import struct
import time
import zlib

from view_cases import TEXT_RIGHT, VIEW_BOTTOM, VIEW_LEFT, VIEW_TOP, is_white, solid_png, window_image
from wine_desktop import check, colour_near, wait_until

# What the launcher may take at its peak with the crafted introduction below: the demo introduction
# takes about 60 MB under Wine; the reader may take 4 x the 5 MB file + 8 MB, and one decode of the
# 4-megapixel picture a few copies of its 16 MB.
PEAK_BOUND_MB = 256


def solid_png_streamed(width, height, rgb):
    """A PNG of one colour, compressed row by row (the rows of 8192 x 8192 take 200 MB at once)."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    compressor = zlib.compressobj(9)
    row = b"\0" + bytes(rgb) * width
    data = b"".join(compressor.compress(row) for _ in range(height)) + compressor.flush()
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", data) + chunk(b"IEND", b""))


def large_pictures_document():
    """Twelve blue 8192 x 8192 PNGs drawn at 10 x 10 pixels (150 twips), then a green 2048 x 2048 one
    (as many pixels as any file may decode) drawn at 40 x 30: 5 MB of RTF."""
    bomb = solid_png_streamed(8192, 8192, (0, 0, 255)).hex()
    small = solid_png(2048, 2048, (0, 160, 0)).hex()
    pictures = "".join("{\\pict\\pngblip\\picw8192\\pich8192\\picwgoal150\\pichgoal150 " + bomb + "} "
                       for _ in range(12))
    return ("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Twelve large pictures, drawn small:\\par "
            + pictures + "\\par A picture of 2048 x 2048 drawn at 40 x 30: "
            + "{\\pict\\pngblip\\picwgoal600\\pichgoal450 " + small + "}\\par}")


def peak_memory_mb(pid):
    """The process's peak resident memory (VmHWM) in MB: under Wine, the Windows process itself."""
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise AssertionError("no VmHWM in the launcher's status")


def case_view_large_pictures(case):
    """An introduction of twelve one-colour 8192 x 8192 PNGs (200 KB each, 256 MB each decoded) drawn at
    10 x 10: the window paints (the view white, not the black of an unpainted window) and its pictures
    draw the stand-in (not worth decoding, no blue), while a 2048 x 2048 picture drawn at 40 x 30 shows
    its green; the launcher's peak memory stays under PEAK_BOUND_MB and it answers Alt+F4."""
    medium = case.medium()
    with open(os.path.join(medium, "gioithieu.rtf"), "w", encoding="ascii") as document:
        document.write(large_pictures_document())
    started = time.monotonic()
    run = case.start(medium)
    shown = time.monotonic()

    def painted():
        image = window_image(case, run)
        corner = image.pixel(TEXT_RIGHT - 20, VIEW_BOTTOM - 20)  # below the text, the view's background
        green = sum(colour_near(image.pixel(x, y), "#00A000", 40)
                    for y in range(VIEW_TOP, VIEW_TOP + 120) for x in range(VIEW_LEFT, TEXT_RIGHT))
        return image if is_white(corner) and green >= 40 * 30 * 8 // 10 else None
    image = wait_until(painted, 60, "the view painted, with the green picture")
    first_paint = time.monotonic()
    image.save_png(os.path.join(case.artifacts, "large-pictures.png"))
    blue = sum(colour_near(image.pixel(x, y), "#0000FF", 60)
               for y in range(VIEW_TOP, VIEW_BOTTOM) for x in range(VIEW_LEFT, TEXT_RIGHT))
    check(blue == 0, f"{blue} blue pixel(s): a picture that inflates far beyond its bytes was decoded")
    time.sleep(1.0)  # any later paint's work included
    peak = peak_memory_mb(run.process.pid)
    print(f"window shown {shown - started:.1f} s after start, painted {first_paint - shown:.1f} s later; "
          f"peak memory {peak:.0f} MB (bound {PEAK_BOUND_MB} MB)")
    check(peak <= PEAK_BOUND_MB, f"the launcher's peak memory is {peak:.0f} MB, over {PEAK_BOUND_MB} MB")
    run.alt_f4()
    check(run.wait_for_exit() == 0, "Alt+F4 did not end the launcher with code 0")


PICTURE_CASES = {
    "view_large_pictures": case_view_large_pictures,
}
