#!/usr/bin/env python3
"""Lays out an installation medium: the launcher, its introduction, the user guide and stand-ins for
the programs the launcher starts, each under the name and in the folder where the launcher looks.

Used by scripts/demo.sh for build/medium and by the end-to-end tests for their own copies.
"""
import argparse
import os
import shutil
import sys

# Where the launcher finds the programs it starts, relative to its own folder.
STANDIN_NAMES = (
    ("PdfFiles", "FoxitReader", "Foxit Reader.exe"),
    ("setupjov10.exe",),
    ("foxit", "Setup.exe"),
)

LAUNCHER_NAME = "JOV10S.exe"
INTRODUCTION_NAME = "gioithieu.rtf"
GUIDE_NAME = "hdsd.pdf"


def assemble(medium, launcher, standin, demo_dir, with_introduction=True):
    """Fills the folder `medium` (created if needed); returns the launcher's path inside it."""
    os.makedirs(medium, exist_ok=True)
    target = os.path.join(medium, LAUNCHER_NAME)
    shutil.copyfile(launcher, target)
    if with_introduction:
        shutil.copyfile(os.path.join(demo_dir, INTRODUCTION_NAME), os.path.join(medium, INTRODUCTION_NAME))
    shutil.copyfile(os.path.join(demo_dir, GUIDE_NAME), os.path.join(medium, GUIDE_NAME))
    for parts in STANDIN_NAMES:
        path = os.path.join(medium, *parts)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shutil.copyfile(standin, path)
    return target


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("medium", help="folder to fill")
    parser.add_argument("--launcher", required=True, help="JOV10S.exe to copy")
    parser.add_argument("--standin", required=True, help="stand-in program to copy under each name")
    parser.add_argument("--demo-dir", required=True, help="folder with gioithieu.rtf and hdsd.pdf")
    parser.add_argument("--no-introduction", action="store_true", help="leave gioithieu.rtf out")
    args = parser.parse_args(argv)
    assemble(args.medium, args.launcher, args.standin, args.demo_dir, not args.no_introduction)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
