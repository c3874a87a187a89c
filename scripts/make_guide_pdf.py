#!/usr/bin/env python3
"""Writes the demo medium's user guide, demo/hdsd.pdf: a small, valid PDF 1.4 with two pages of text
in the standard Helvetica faces, its cross-reference table computed from the real offsets.

  make_guide_pdf.py [OUTPUT]      (default: demo/hdsd.pdf beside this script's folder)

The output is the same byte for byte on every run, so the committed file can be checked against it.
"""
import os
import sys

PAGES = (
    (("F2", 22, "HUONG DAN SU DUNG JOV 10.0"),
     ("F1", 13, "User guide of JOV 10.0, accounting software for public-sector units"),
     ("F1", 11, ""),
     ("F2", 13, "1. Installing"),
     ("F1", 11, "Start JOV10S.exe from the installation disc and press \"Cai dat JOV 10.0\"."),
     ("F1", 11, "The installer copies the program and creates a shortcut on the desktop."),
     ("F1", 11, ""),
     ("F2", 13, "2. Starting"),
     ("F1", 11, "Open JOV 10.0 from its desktop shortcut and sign in with the user name"),
     ("F1", 11, "and password that the administrator of your unit gave you.")),
    (("F2", 13, "3. Daily work"),
     ("F1", 11, "Enter vouchers, post them to the ledgers and print the reports of the period."),
     ("F1", 11, "Close the period when its reports have been checked."),
     ("F1", 11, ""),
     ("F2", 13, "4. Help"),
     ("F1", 11, "Technical support: hotro@jov.example.vn")),
)
PAGE_WIDTH, PAGE_HEIGHT = 595, 842  # A4 in points


def pdf_string(text):
    return "(" + text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)") + ")"


def page_content(lines):
    parts, y = ["BT"], PAGE_HEIGHT - 72
    for font, size, text in lines:
        parts.append(f"/{font} {size} Tf 1 0 0 1 72 {y} Tm {pdf_string(text)} Tj")
        y -= int(size * 1.6)
    parts.append("ET")
    return "\n".join(parts).encode("ascii")


def build():
    # Objects: 1 catalog, 2 page tree, 3-4 fonts, then a page and its content per page.
    objects = [None, None,
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
               b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>"]
    kids = []
    for lines in PAGES:
        content = page_content(lines)
        page_number, content_number = len(objects) + 1, len(objects) + 2
        kids.append(f"{page_number} 0 R")
        objects.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 {PAGE_WIDTH} {PAGE_HEIGHT}] "
                       f"/Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> "
                       f"/Contents {content_number} 0 R >>".encode("ascii"))
        objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
    objects[0] = b"<< /Type /Catalog /Pages 2 0 R >>"
    objects[1] = f"<< /Type /Pages /Kids [{' '.join(kids)}] /Count {len(kids)} >>".encode("ascii")

    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)


def main(argv):
    default = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "demo", "hdsd.pdf")
    path = argv[0] if argv else default
    with open(path, "wb") as output:
        output.write(build())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
