#!/usr/bin/env python3
"""Peak memory of reading every control word the RTF reader knows, repeated to fill a document.

Each word of the reader's table (richtext/rtf/rtf_control_words.cpp) is written in five shapes (plain,
with a parameter, as a group, as a starred destination, as an empty group before a letter), each
shape repeated to MEGABYTES of RTF, and read by `rtfdump --quiet`. A document whose peak resident
memory passes 4 x its size + 8 MB is printed, and the exit status is non-zero; one that takes more
than a second a megabyte is printed too, as slow. Finds the structures that cost more than the bytes
that make them.

    bench/rtf_word_sweep.py [BUILD_DIR] [MEGABYTES]   (defaults: build/native, 4)
"""
import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHAPES = ["\\{0} x", "\\{0}1 x", "{{\\{0} x}}", "{{\\*\\{0} x}}", "{{\\{0}}}x"]
HEADER = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"


def control_words():
    with open(os.path.join(ROOT, "richtext", "rtf", "rtf_control_words.cpp"), encoding="utf-8") as table:
        words = re.findall(r'\{"([a-z]+)"', table.read())
    if len(words) < 100:
        sys.exit("rtf_word_sweep: the control word table was not found in rtf_control_words.cpp")
    return words


def peak_of(rtfdump, path, work):
    """Peak resident memory in bytes and seconds taken of reading `path`. Measured by /usr/bin/time:
    a child's own peak also counts the pages of the process that forked it, here a large one."""
    report = os.path.join(work, "time")
    start = time.monotonic()
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report, rtfdump, "--quiet", path],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    seconds = time.monotonic() - start
    with open(report, encoding="ascii") as kib:
        return int(kib.read().split()[-1]) * 1024, seconds


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "native"))
    megabytes = float(sys.argv[2]) if len(sys.argv) > 2 else 4.0
    rtfdump = os.path.join(build, "tools", "rtfdump")
    if not os.access("/usr/bin/time", os.X_OK):
        sys.exit("No /usr/bin/time (Debian package 'time')")
    if not os.access(rtfdump, os.X_OK):
        sys.exit(f"No {rtfdump}: build it with: cmake --preset native && cmake --build --preset native")
    words = control_words()
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "sweep.rtf")
        for word in words:
            for shape in SHAPES:
                unit = shape.format(word)
                data = HEADER + unit * int(megabytes * 1048576 / len(unit)) + "}"
                with open(path, "w", encoding="ascii") as out:
                    out.write(data)
                size = len(data)
                del data
                peak, seconds = peak_of(rtfdump, path, work)
                bound = 4 * size + 8 * 1048576
                over = peak > bound
                failures += over
                if over or seconds > megabytes:
                    verdict = "OVER" if over else "slow"
                    print(f"{unit!r}: {peak / 1048576:.1f} MB (bound {bound / 1048576:.1f}), {seconds:.2f} s  {verdict}",
                          flush=True)
    print(f"{len(words)} words in {len(SHAPES)} shapes at {megabytes:g} MB: {failures} over the bound")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
