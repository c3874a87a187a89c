#!/usr/bin/env python3
"""The medium command signs the launcher: with a throw-away self-signed code-signing certificate,
the launcher on the medium carries an Authenticode signature (SHA-256) that osslsigncode verifies,
and it still runs: the end-to-end case "window" is run with it under Wine.

  signed_launcher.py --launcher JOV10S.exe --standin standin.exe --demo-dir demo/ --source-dir . \
                     --prefix DIR --artifacts DIR
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..")


def run(command, **keywords):
    return subprocess.run(command, capture_output=True, text=True, **keywords)


def verify(program, cert):
    return run(["osslsigncode", "verify", "-CAfile", cert, "-in", program])


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("--launcher", "--standin", "--demo-dir", "--source-dir", "--prefix", "--artifacts"):
        parser.add_argument(option, required=True)
    # The other end-to-end options (probes, planted DLLs) go on to the window case as they came.
    args, passed_on = parser.parse_known_args(argv)
    with tempfile.TemporaryDirectory(prefix="jov-signed-") as temp:
        key, cert = os.path.join(temp, "key.pem"), os.path.join(temp, "cert.pem")
        made = run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=JOV10S throw-away signer",
                    "-addext", "extendedKeyUsage=codeSigning", "-addext", "keyUsage=digitalSignature"])
        if made.returncode != 0:
            print(f"openssl could not make the certificate:\n{made.stderr}", file=sys.stderr)
            return 1
        medium = os.path.join(temp, "medium")
        # The signature's time must fall within the certificate's days.
        env = dict(os.environ, SOURCE_DATE_EPOCH=str(int(time.time())), JOV_SIGN_CERT=cert, JOV_SIGN_KEY=key)
        made = run([sys.executable, os.path.join(SOURCE, "scripts", "make_medium.py"), "--standins", args.standin,
                    "--demo-dir", args.demo_dir, "--launcher", args.launcher, "--out", medium], env=env)
        if made.returncode != 0:
            print(f"make_medium.py failed:\n{made.stdout}{made.stderr}", file=sys.stderr)
            return 1
        signed = os.path.join(medium, "JOV10S.exe")
        checked = verify(signed, cert)
        print(checked.stdout)
        if checked.returncode != 0 or "Message digest algorithm  : SHA256" not in checked.stdout:
            print(f"FAILED: the signature does not verify as SHA-256:\n{checked.stderr}", file=sys.stderr)
            return 1
        if verify(args.launcher, cert).returncode == 0:
            print("FAILED: the unsigned launcher verifies too: the check proves nothing", file=sys.stderr)
            return 1
        case = [sys.executable, os.path.join(SOURCE, "tests", "e2e", "run_e2e.py"), "window", "--launcher", signed,
                "--standin", args.standin, "--demo-dir", args.demo_dir, "--source-dir", args.source_dir,
                "--prefix", args.prefix, "--artifacts", os.path.join(args.artifacts, "signed"), *passed_on]
        return subprocess.run(case).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
