#!/usr/bin/env python3
"""Builds build/win32/JOV10S.exe twice from this source, copied into two folders of different
paths, with no compiler cache, and compares the two programs byte for byte. The program is read
from a disc: it must also stay within its budget of 432 KiB, which keeps it from growing unnoticed
(raised from 400 KiB for 64-bit layout positions, drawn cell borders, the document's own styles and
guarded accessibility providers: 427.5 KB with them).
Its headers pass scripts/check_imports.sh (kind, large address aware, load configuration, imports).

  reproducible_build.py SOURCE_DIR
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

BUDGET = 432 * 1024


def source_files(source):
    """The tree's files as git knows them (tracked and new, not ignored), or every file outside build/."""
    try:
        listing = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                                 capture_output=True, check=True).stdout
        names = [name.decode() for name in listing.split(b"\0") if name]
    except (OSError, subprocess.CalledProcessError):
        names = [os.path.relpath(os.path.join(top, name), source)
                 for top, dirs, files in os.walk(source) for name in files]
        names = [name for name in names if not name.startswith(("build" + os.sep, ".git" + os.sep))]
    return [name for name in names if os.path.isfile(os.path.join(source, name))]


def build(source, names, folder):
    for name in names:
        target = os.path.join(folder, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(os.path.join(source, name), target)
    env = dict(os.environ, CCACHE_DISABLE="1")  # the compiler itself must give the same bytes
    for command in (["cmake", "--preset", "win32"], ["cmake", "--build", "--preset", "win32", "--target", "JOV10S"]):
        result = subprocess.run(command, cwd=folder, env=env, capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"{' '.join(command)} in {folder} failed:\n{result.stdout[-4000:]}{result.stderr[-4000:]}")
    with open(os.path.join(folder, "build", "win32", "JOV10S.exe"), "rb") as program:
        return program.read()


def main(source):
    names = source_files(source)
    with tempfile.TemporaryDirectory(prefix="jov-repro-") as temp:
        first = build(source, names, os.path.join(temp, "a"))
        checked = subprocess.run(["bash", os.path.join(source, "scripts", "check_imports.sh"), "win32",
                                  os.path.join(temp, "a", "build", "win32", "JOV10S.exe")])
        if checked.returncode != 0:
            return 1
        second = build(source, names, os.path.join(temp, "elsewhere", "with a longer path"))
    for label, data in (("first", first), ("second", second)):
        print(f"{label}: {len(data)} bytes, sha256 {hashlib.sha256(data).hexdigest()}")
    if first != second:
        differing = sum(1 for a, b in zip(first, second) if a != b) + abs(len(first) - len(second))
        print(f"FAILED: the two builds differ in {differing} bytes", file=sys.stderr)
        return 1
    if len(first) > BUDGET:
        print(f"FAILED: the program takes {len(first)} bytes, more than its {BUDGET}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(os.path.abspath(sys.argv[1])))
