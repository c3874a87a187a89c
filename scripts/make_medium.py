#!/usr/bin/env python3
"""Makes the installation medium: the vendor's files, the launcher (signed when a certificate is
given) and autorun.inf in a folder, and from it an ISO 9660 image with Joliet names.

  make_medium.py VENDOR --launcher JOV10S.exe --out FOLDER [--iso IMAGE] [--label JOV10]
                 [--allow-missing] [--cert CERT --key KEY [--timestamp-url URL]]
  make_medium.py --standins standin.exe --demo-dir demo --launcher JOV10S.exe --out FOLDER ...

VENDOR holds the vendor's files as they lie on the medium (setupjov10.exe, hdsd.pdf, gioithieu.rtf,
PdfFiles/FoxitReader/..., foxit/Setup.exe, anything else). With --standins instead, a demo medium is
made from the stand-in program under each program's name and the demo folder's documents.

The same inputs give the same image: every date on it is SOURCE_DATE_EPOCH (else the date of the
checkout's last commit), and the signature's time too. The certificate and key (PEM or DER, the key
unencrypted or with its password in JOV_SIGN_PASSWORD) may also come from JOV_SIGN_CERT and
JOV_SIGN_KEY. Exit code 1 when a file that the launcher needs is missing (unless --allow-missing),
2 on wrong use or a failing tool.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

LAUNCHER_NAME = "JOV10S.exe"
AUTORUN_NAME = "autorun.inf"
DEFAULT_LABEL = "JOV10"

# What the launcher opens or starts, relative to its own folder, and for what.
NEEDED = (
    (("PdfFiles", "FoxitReader", "Foxit Reader.exe"), "the PDF reader that the user-guide button starts"),
    (("hdsd.pdf",), "the user guide that the user-guide button opens"),
    (("setupjov10.exe",), "the installer that the button \"Cài đặt JOV 10.0\" starts"),
    (("foxit", "Setup.exe"), "the reader's installer that its button starts"),
    (("gioithieu.rtf",), "the introduction that the launcher shows"),
)
STANDIN_PROGRAMS = tuple(parts for parts, _ in NEEDED if parts[-1].lower().endswith(".exe"))
DEMO_DOCUMENTS = ("hdsd.pdf", "gioithieu.rtf")
INTRODUCTION = "gioithieu.rtf"

# Joliet keeps names of up to 103 UTF-16 units (with long names allowed); longer ones would be cut.
JOLIET_NAME_LIMIT = 103


class Fault(Exception):
    """Wrong use or a failing tool: the message says which."""


def source_date_epoch():
    """SOURCE_DATE_EPOCH, else the time of the checkout's last commit."""
    value = os.environ.get("SOURCE_DATE_EPOCH")
    if value is not None:
        if not value.isdigit():
            raise Fault(f"SOURCE_DATE_EPOCH must be a number of seconds, not {value!r}")
        return int(value)
    try:
        out = subprocess.run(["git", "-C", os.path.dirname(os.path.abspath(__file__)), "log", "-1", "--format=%ct"],
                             capture_output=True, text=True, check=True).stdout.strip()
        return int(out)
    except (OSError, subprocess.CalledProcessError, ValueError):
        raise Fault("set SOURCE_DATE_EPOCH: the dates on the medium come from it") from None


def find_case_blind(folder, parts):
    """The path of folder/parts/... matched as Windows matches names (any case), or None."""
    path = folder
    for part in parts:
        try:
            names = os.listdir(path)
        except OSError:
            return None
        match = next((name for name in sorted(names) if name.lower() == part.lower()), None)
        if match is None:
            return None
        path = os.path.join(path, match)
    return path if os.path.isfile(path) else None


def missing_files(vendor):
    """(path with backslashes, what needs it) for each needed file that the vendor folder lacks."""
    return [("\\".join(parts), why) for parts, why in NEEDED if find_case_blind(vendor, parts) is None]


def long_names(folder):
    """Relative paths whose last name is too long for Joliet."""
    found = []
    for top, dirs, files in os.walk(folder):
        for name in dirs + files:
            if len(name.encode("utf-16-le")) // 2 > JOLIET_NAME_LIMIT:
                found.append(os.path.relpath(os.path.join(top, name), folder))
    return sorted(found)


def fill_standins(vendor, standin, demo_dir, with_introduction=True):
    """Fills the folder `vendor` with the stand-in under each program's name and the demo documents."""
    for parts in STANDIN_PROGRAMS:
        path = os.path.join(vendor, *parts)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        shutil.copyfile(standin, path)
    for name in DEMO_DOCUMENTS:
        if with_introduction or name != INTRODUCTION:
            shutil.copyfile(os.path.join(demo_dir, name), os.path.join(vendor, name))


def autorun_text(label):
    return f"[autorun]\r\nopen={LAUNCHER_NAME}\r\nicon={LAUNCHER_NAME},0\r\nlabel={label}\r\n"


def check_label(label):
    # The volume identifier of ISO 9660 takes d-characters only.
    if not re.fullmatch(r"[A-Z0-9_]{1,32}", label):
        raise Fault(f"the label {label!r} must be 1 to 32 of A-Z, 0-9 and _ (ISO 9660's volume name)")


def sign(launcher, target, cert, key, epoch, timestamp_url=None):
    """Signs a copy of the launcher with Authenticode (SHA-256) into `target`."""
    command = ["osslsigncode", "sign", "-certs", cert, "-key", key, "-h", "sha256", "-time", str(epoch)]
    if timestamp_url:
        command += ["-ts", timestamp_url]
    with tempfile.TemporaryDirectory() as temp:
        password = os.environ.get("JOV_SIGN_PASSWORD")
        if password is not None:
            # A file, not the command line, which other users can read.
            password_file = os.path.join(temp, "password")
            with open(os.open(password_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as out:
                out.write(password)
            command += ["-readpass", password_file]
        command += ["-in", launcher, "-out", target]
        result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise Fault(f"signing {launcher} failed:\n{result.stdout}{result.stderr}")


def lay_out(vendor, launcher, out, label=DEFAULT_LABEL, epoch=0, signing=None):
    """Fills the empty folder `out` with the vendor's files, the launcher and autorun.inf, every date
    set to `epoch`. `signing` is (cert, key, timestamp URL or None) or None. Returns the launcher's
    path in `out`."""
    os.makedirs(out, exist_ok=True)
    if os.listdir(out):
        raise Fault(f"{out} is not empty; remove it or name another folder")
    ours = {LAUNCHER_NAME.lower(), AUTORUN_NAME.lower()}
    for name in sorted(os.listdir(vendor)):
        source, target = os.path.join(vendor, name), os.path.join(out, name)
        if name.lower() in ours:
            print(f"note: {name} of {vendor} is left out; the medium gets its own", file=sys.stderr)
        elif os.path.isdir(source):
            shutil.copytree(source, target, copy_function=shutil.copyfile)
        else:
            shutil.copyfile(source, target)
    target = os.path.join(out, LAUNCHER_NAME)
    if signing:
        sign(launcher, target, *signing[:2], epoch, signing[2])
    else:
        shutil.copyfile(launcher, target)
    with open(os.path.join(out, AUTORUN_NAME), "w", encoding="ascii", newline="") as autorun:
        autorun.write(autorun_text(label))
    for top, dirs, files in os.walk(out, topdown=False):
        for name in files + dirs:
            os.utime(os.path.join(top, name), (epoch, epoch), follow_symlinks=False)
    os.utime(out, (epoch, epoch))
    return target


def make_image(folder, image, label, epoch):
    """Writes the ISO 9660 image of `folder`: Joliet names (long ones kept), no Rock Ridge."""
    image = os.path.abspath(image)
    os.makedirs(os.path.dirname(image), exist_ok=True)
    partial = image + ".partial"
    if os.path.exists(partial):
        os.remove(partial)
    command = ["xorriso", "-no_rc", "-report_about", "SORRY", "-abort_on", "SORRY",
               "-local_charset", "UTF-8", "-outdev", partial,
               "-volid", label, "-joliet", "on", "-rockridge", "off",
               "-compliance", "joliet_long_names:joliet_long_paths",
               "-map", folder, "/", "-commit"]
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(epoch))
    result = subprocess.run(command, capture_output=True, text=True, env=env)
    if result.returncode != 0:
        raise Fault(f"xorriso could not write the image:\n{result.stdout}{result.stderr}")
    os.replace(partial, image)


def demo_medium(out, launcher, standin, demo_dir, with_introduction=True, epoch=0):
    """A medium of stand-ins in `out` (for the demo and the end-to-end tests); returns the launcher's path."""
    with tempfile.TemporaryDirectory() as vendor:
        fill_standins(vendor, standin, demo_dir, with_introduction)
        return lay_out(vendor, launcher, out, epoch=epoch)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     epilog="\n".join(__doc__.splitlines()[2:]))
    parser.add_argument("vendor", nargs="?", help="folder with the vendor's files")
    parser.add_argument("--standins", metavar="EXE", help="make a demo medium: this stand-in under each program's name")
    parser.add_argument("--demo-dir", help="with --standins: the folder with hdsd.pdf and gioithieu.rtf")
    parser.add_argument("--no-introduction", action="store_true", help="with --standins: leave gioithieu.rtf out")
    parser.add_argument("--launcher", required=True, help="the built JOV10S.exe")
    parser.add_argument("--out", required=True, help="the medium's folder (new or empty)")
    parser.add_argument("--iso", metavar="IMAGE", help="also write the medium's ISO 9660 image here")
    parser.add_argument("--label", default=DEFAULT_LABEL, help=f"the volume's label (default {DEFAULT_LABEL})")
    parser.add_argument("--allow-missing", action="store_true", help="go on when a needed file is missing")
    parser.add_argument("--cert", default=os.environ.get("JOV_SIGN_CERT"), help="code-signing certificate (JOV_SIGN_CERT)")
    parser.add_argument("--key", default=os.environ.get("JOV_SIGN_KEY"), help="its private key (JOV_SIGN_KEY)")
    parser.add_argument("--timestamp-url", help="RFC 3161 time-stamp server for the signature (none by default)")
    args = parser.parse_args(argv)
    if (args.vendor is None) == (args.standins is None):
        parser.error("name either the vendor's folder or --standins")
    if args.standins and not args.demo_dir:
        parser.error("--standins needs --demo-dir")
    if bool(args.cert) != bool(args.key):
        parser.error("signing needs both a certificate and its key")
    if args.timestamp_url and not args.cert:
        parser.error("--timestamp-url needs a certificate and key")

    try:
        check_label(args.label)
        epoch = source_date_epoch()
        with tempfile.TemporaryDirectory() as temp:
            vendor = args.vendor
            if args.standins:
                vendor = os.path.join(temp, "vendor")
                fill_standins(vendor, args.standins, args.demo_dir, not args.no_introduction)
            elif not os.path.isdir(vendor):
                raise Fault(f"{vendor} is not a folder")
            if os.path.realpath(args.out).startswith(os.path.realpath(vendor) + os.sep):
                raise Fault(f"{args.out} lies inside {vendor}: the medium would hold itself")
            if not os.path.isfile(args.launcher):
                raise Fault(f"the launcher {args.launcher} is missing")
            missing = missing_files(vendor)
            for path, why in missing:
                print(f"missing: {path} ({why})", file=sys.stderr)
            if missing and not args.allow_missing:
                print(f"{len(missing)} file(s) missing in {vendor}; add them, or go on with --allow-missing",
                      file=sys.stderr)
                return 1
            too_long = long_names(vendor)
            if too_long and args.iso:
                raise Fault("names too long for the disc (at most 103 characters):\n  " + "\n  ".join(too_long))
            signing = (args.cert, args.key, args.timestamp_url) if args.cert else None
            lay_out(vendor, args.launcher, args.out, args.label, epoch, signing)
        print(f"medium: {args.out}")
        if args.iso:
            make_image(args.out, args.iso, args.label, epoch)
            print(f"image: {args.iso} ({os.path.getsize(args.iso)} bytes)")
    except Fault as fault:
        print(f"make_medium: {fault}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
