# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Signing as the build signs when it is given a code-signing certificate (cmake/sign.cmake),
with a throwaway certificate made here: osslsigncode verifies the signed program and package
against it, and the signed program still starts and runs."""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "desktop"))
from desktop import Desktop, Velmora, circle_in, wait_for  # noqa: E402

EXE = pathlib.Path(os.environ["VELMORA_EXE"])
MSI = pathlib.Path(os.environ["VELMORA_MSI"])
SIGN = pathlib.Path(os.environ["VELMORA_SOURCE_DIR"]) / "cmake/sign.cmake"
PASSWORD = "throwaway-Velmora-7f3a"


def run(*args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=120, **kwargs)


class Signing(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = pathlib.Path(tempfile.mkdtemp(prefix="velmora-signing-"))
        key, cert = cls.folder / "key.pem", cls.folder / "cert.pem"
        made = run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                   "/CN=Velmora test signer", "-addext", "extendedKeyUsage=codeSigning", "-keyout", str(key),
                   "-out", str(cert))
        assert made.returncode == 0, made.stderr
        cls.certificate = cert
        cls.pkcs12 = cls.folder / "signer.p12"
        made = run("openssl", "pkcs12", "-export", "-inkey", str(key), "-in", str(cert), "-out", str(cls.pkcs12),
                   "-passout", f"pass:{PASSWORD}")
        assert made.returncode == 0, made.stderr
        cls.signed = {}
        for source in (EXE, MSI):
            copy = cls.folder / source.name
            shutil.copy(source, copy)
            cls.signed[source.suffix] = copy

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def sign(self, path, **env):
        return run("cmake", f"-DFILE={path}", "-P", str(SIGN), env=dict(os.environ, **env))

    def verify(self, path):
        return run("osslsigncode", "verify", "-CAfile", str(self.certificate), "-in", str(path))

    def test_without_a_certificate_nothing_is_signed(self):
        copy = self.folder / "unsigned.exe"
        shutil.copy(EXE, copy)
        result = self.sign(copy, VELMORA_SIGNING_PKCS12="")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(copy.read_bytes(), EXE.read_bytes())
        self.assertNotEqual(self.verify(copy).returncode, 0)

    def test_the_program_and_the_package_are_signed_and_verified(self):
        for suffix, path in self.signed.items():
            with self.subTest(file=path.name):
                result = self.sign(path, VELMORA_SIGNING_PKCS12=str(self.pkcs12), VELMORA_SIGNING_PASSWORD=PASSWORD)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                verified = self.verify(path)
                self.assertEqual(verified.returncode, 0, verified.stdout + verified.stderr)
                self.assertIn("Velmora test signer", verified.stdout)

    @unittest.skipUnless(shutil.which("strace"), "needs strace")
    def test_the_password_is_in_no_argument_list_and_no_file(self):
        copy = self.folder / "traced.exe"
        shutil.copy(EXE, copy)
        log = self.folder / "trace"
        result = run("strace", "-f", "-qq", "-s", "4096", "-o", str(log), "-e", "trace=execve", "cmake",
                     f"-DFILE={copy}", "-P", str(SIGN),
                     env=dict(os.environ, VELMORA_SIGNING_PKCS12=str(self.pkcs12), VELMORA_SIGNING_PASSWORD=PASSWORD))
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(self.verify(copy).returncode, 0)
        calls = log.read_text()
        (signing,) = [line for line in calls.splitlines() if "execve(" in line and '"-pkcs12"' in line]
        self.assertNotIn(PASSWORD, calls)
        # Read from a stream, not from a file that could be left behind or read by others.
        self.assertRegex(signing, r'"-readpass", "/dev/(stdin|fd/\d+)"')

    def test_a_wrong_password_fails_the_build(self):
        copy = self.folder / "wrong.exe"
        shutil.copy(EXE, copy)
        result = self.sign(copy, VELMORA_SIGNING_PKCS12=str(self.pkcs12), VELMORA_SIGNING_PASSWORD="not it")
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual(copy.read_bytes(), EXE.read_bytes())

    def test_the_signed_program_still_runs(self):
        path = self.folder / "run" / EXE.name
        path.parent.mkdir()
        shutil.copy(EXE, path)
        result = self.sign(path, VELMORA_SIGNING_PKCS12=str(self.pkcs12), VELMORA_SIGNING_PASSWORD=PASSWORD)
        self.assertEqual(result.returncode, 0, result.stderr)
        desktop = Desktop()
        try:
            app = Velmora(desktop, executable=str(path))
            try:
                app.click(40, 20)
                wait_for(lambda: circle_in(app.screenshot(), app.scale), timeout=30, what="the circle")
            finally:
                app.stop()
        finally:
            desktop.close()


if __name__ == "__main__":
    unittest.main()
