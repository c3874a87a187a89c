#!/usr/bin/env python3
"""scripts/make_medium.py: what the disc image holds and under which names, autorun.inf, the same
image from the same inputs, and the refusal to make a medium that lacks a file the launcher needs.

The launcher here is any file: nothing runs it (the signed one is run under Wine by signed_launcher.py).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
COMMAND = os.path.join(HERE, "..", "..", "scripts", "make_medium.py")

LONG_NAME = "Hướng dẫn cài đặt phần mềm kế toán hành chính sự nghiệp JOV 10.0 - bản đầy đủ.pdf"
VENDOR_FILES = {
    "setupjov10.exe": b"MZ product installer",
    "hdsd.pdf": b"%PDF-1.4 guide",
    "gioithieu.rtf": b"{\\rtf1 Gi\\u7899?i thi\\u7879?u}",
    "PdfFiles/FoxitReader/Foxit Reader.exe": b"MZ reader",
    "PdfFiles/FoxitReader/lang/vi-VN.xml": b"<lang/>",
    "foxit/Setup.exe": b"MZ reader installer",
    f"Tài liệu/{LONG_NAME}": b"%PDF-1.4 more",
    "autorun.inf": b"[autorun]\r\nopen=other.exe\r\n",  # the vendor's own, which the medium replaces
}
LAUNCHER = b"MZ the launcher"
AUTORUN = b"[autorun]\r\nopen=JOV10S.exe\r\nicon=JOV10S.exe,0\r\nlabel=JOV10\r\n"
EPOCH = "1767225600"  # 2026-01-01


def write(path, data, mtime=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)
    if mtime is not None:
        os.utime(path, (mtime, mtime))


def xorriso(*args):
    result = subprocess.run(["xorriso", "-no_rc", "-local_charset", "UTF-8", *args], capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError(f"xorriso {' '.join(args)}: {result.stderr}")
    return result.stdout


def image_files(image):
    """The paths of the image's files as a reader of Joliet names sees them."""
    listing = xorriso("-indev", image, "-find", "/", "-type", "f")
    return {line.strip("'")[1:] for line in listing.splitlines()}


def read_back(image, path, folder):
    target = os.path.join(folder, "read-back")
    if os.path.exists(target):
        os.remove(target)
    xorriso("-osirrox", "on", "-indev", image, "-extract", "/" + path, target)
    with open(target, "rb") as source:
        return source.read()


def descriptors(image):
    """(Joliet volume descriptor present, Rock Ridge present) read from the image's bytes."""
    with open(image, "rb") as source:
        data = source.read()
    joliet = False
    sector = 16
    while data[sector * 2048] != 255:  # the set's terminator
        record = data[sector * 2048:(sector + 1) * 2048]
        if record[0] == 2 and record[88:91] in (b"%/@", b"%/C", b"%/E"):
            joliet = True
        sector += 1
    primary = data[16 * 2048:17 * 2048]
    root = int.from_bytes(primary[158:162], "little")  # the root directory record's extent
    first = data[root * 2048:root * 2048 + data[root * 2048]]  # its "." record
    return joliet, b"SP\x07\x01\xbe\xef" in first  # Rock Ridge announces itself in "." with SP


class MediumTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.mkdtemp(prefix="jov-medium-")
        self.addCleanup(shutil.rmtree, self.temp)
        self.vendor = os.path.join(self.temp, "vendor")
        for path, data in VENDOR_FILES.items():
            write(os.path.join(self.vendor, path), data)
        self.launcher = os.path.join(self.temp, "JOV10S.exe")
        write(self.launcher, LAUNCHER)

    def make(self, name, *options, vendor=None, epoch=EPOCH):
        out, image = os.path.join(self.temp, name), os.path.join(self.temp, name + ".iso")
        result = subprocess.run(
            [sys.executable, COMMAND, vendor or self.vendor, "--launcher", self.launcher, "--out", out,
             "--iso", image, *options],
            capture_output=True, text=True, env=dict(os.environ, SOURCE_DATE_EPOCH=epoch))
        return result, out, image

    def make_ok(self, name, *options, **keywords):
        result, out, image = self.make(name, *options, **keywords)
        self.assertEqual(result.returncode, 0, result.stderr)
        return out, image

    def test_image_holds_every_file_under_its_name_with_joliet_and_no_rock_ridge(self):
        out, image = self.make_ok("medium")
        expected = set(VENDOR_FILES) | {"JOV10S.exe"}  # the vendor's autorun.inf replaced, not doubled
        self.assertEqual(image_files(image), expected)
        self.assertEqual(descriptors(image), (True, False))
        self.assertIn("JOV10", xorriso("-indev", image, "-pvd_info"))

    def test_autorun_and_files_read_back_as_written(self):
        out, image = self.make_ok("medium")
        with open(os.path.join(out, "autorun.inf"), "rb") as written:
            self.assertEqual(written.read(), AUTORUN)
        self.assertEqual(read_back(image, "autorun.inf", self.temp), AUTORUN)
        self.assertEqual(read_back(image, "JOV10S.exe", self.temp), LAUNCHER)
        self.assertEqual(read_back(image, f"Tài liệu/{LONG_NAME}", self.temp), VENDOR_FILES[f"Tài liệu/{LONG_NAME}"])

    def test_the_same_inputs_give_the_same_image(self):
        _, first = self.make_ok("first")
        # Copied again: other dates on the vendor's files, another output folder.
        copy = os.path.join(self.temp, "copy")
        for path, data in VENDOR_FILES.items():
            write(os.path.join(copy, path), data, mtime=1_000_000_000)
        _, second = self.make_ok("second", vendor=copy)
        with open(first, "rb") as a, open(second, "rb") as b:
            self.assertTrue(a.read() == b.read(), "two runs gave different images")
        _, later = self.make_ok("later", epoch=str(int(EPOCH) + 86400))
        with open(first, "rb") as a, open(later, "rb") as b:
            self.assertFalse(a.read() == b.read(), "the image does not take its dates from SOURCE_DATE_EPOCH")

    def test_a_missing_needed_file_is_named_and_stops_the_command(self):
        cases = (  # (file taken away, its name in the message)
            ("setupjov10.exe", "setupjov10.exe"),
            ("hdsd.pdf", "hdsd.pdf"),
            ("gioithieu.rtf", "gioithieu.rtf"),
            ("PdfFiles/FoxitReader/Foxit Reader.exe", "PdfFiles\\FoxitReader\\Foxit Reader.exe"),
            ("foxit/Setup.exe", "foxit\\Setup.exe"),
        )
        for index, (path, named) in enumerate(cases):
            with self.subTest(missing=path):
                vendor = os.path.join(self.temp, f"vendor-{index}")
                shutil.copytree(self.vendor, vendor)
                os.remove(os.path.join(vendor, path))
                result, out, image = self.make(f"medium-{index}", vendor=vendor)
                self.assertEqual(result.returncode, 1)
                self.assertIn(f"missing: {named} (", result.stderr)
                self.assertEqual(result.stderr.count("missing: "), 1, result.stderr)
                self.assertFalse(os.path.exists(image))
                self.make_ok(f"medium-{index}-anyway", "--allow-missing", vendor=vendor)

    def test_names_match_in_any_case_as_on_windows(self):
        vendor = os.path.join(self.temp, "upper")
        shutil.copytree(self.vendor, vendor)
        os.rename(os.path.join(vendor, "foxit"), os.path.join(vendor, "FOXIT"))
        os.rename(os.path.join(vendor, "setupjov10.exe"), os.path.join(vendor, "SetupJOV10.EXE"))
        out, image = self.make_ok("medium", vendor=vendor)
        self.assertIn("FOXIT/Setup.exe", image_files(image))

    def test_wrong_use_is_refused_before_anything_is_written(self):
        cases = (  # (options, what the message says)
            (("--label", "jov 10"), "label"),
            (("--cert", "cert.pem"), "both a certificate and its key"),
        )
        for options, says in cases:
            with self.subTest(options=options):
                result, out, image = self.make("refused", *options)
                self.assertEqual(result.returncode, 2)
                self.assertIn(says, result.stderr)
                self.assertFalse(os.path.exists(out))
        result = subprocess.run([sys.executable, COMMAND, self.vendor, "--launcher", self.launcher,
                                 "--out", os.path.join(self.vendor, "disc")], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("inside", result.stderr)
        os.makedirs(os.path.join(self.temp, "full", "something"))
        result, _, _ = self.make("full")
        self.assertEqual(result.returncode, 2)
        self.assertIn("not empty", result.stderr)


if __name__ == "__main__":
    unittest.main()
