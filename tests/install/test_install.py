# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a teacher installs: the installed tree and its validators, the Debian package installed,
started and removed again, and the Windows resource compiled with mingw-w64."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
import desktop as desk  # noqa: E402

BUILD = os.environ["VELMORA_BUILD_DIR"]
SOURCE = os.environ["VELMORA_SOURCE_DIR"]
APP_ID = "example.velmora.Velmora"


def run(*args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, check=True, timeout=300, **kwargs).stdout


def png_size(path):
    with open(path, "rb") as png:
        header = png.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", header[16:24])


class InstalledTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp()
        run("cmake", "--install", BUILD, "--prefix", cls.prefix)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix)

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_the_program_and_its_desktop_files_are_installed(self):
        self.assertTrue(os.access(self.path("bin", "velmora"), os.X_OK))
        self.assertTrue(os.path.isfile(self.path("share", "applications", APP_ID + ".desktop")))
        self.assertTrue(os.path.isfile(self.path("share", "metainfo", APP_ID + ".metainfo.xml")))
        self.assertEqual(png_size(self.path("share", "icons", "hicolor", "32x32", "apps", APP_ID + ".png")), (32, 32))
        self.assertEqual(png_size(self.path("share", "icons", "hicolor", "128x128", "apps", APP_ID + ".png")),
                         (128, 128))

    def test_the_desktop_entry_is_valid_and_lists_the_program_under_education(self):
        entry = self.path("share", "applications", APP_ID + ".desktop")
        run("desktop-file-validate", entry)
        with open(entry, encoding="utf-8") as text:
            content = text.read()
        self.assertIn("Categories=Education;Science;Physics;\n", content)
        self.assertIn(f"Icon={APP_ID}\n", content)
        self.assertIn("Comment[bg]=", content)

    def test_the_metainfo_is_valid_with_release_one_hundredth(self):
        metainfo = self.path("share", "metainfo", APP_ID + ".metainfo.xml")
        run("appstreamcli", "validate", "--no-net", metainfo)
        with open(metainfo, encoding="utf-8") as text:
            content = text.read()
        self.assertIn('<release version="1.00"', content)
        self.assertIn('<summary xml:lang="bg">', content)
        self.assertIn('<content_rating type="oars-1.1"/>', content)


class WindowsResource(unittest.TestCase):
    def test_compiles_with_the_icon_and_version_one_hundredth(self):
        out = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, out)
        res = os.path.join(out, "velmora.res")
        run("x86_64-w64-mingw32-windres", "--preprocessor=cpp", "--preprocessor-arg=-xc",
            "--preprocessor-arg=-DRC_INVOKED", "--preprocessor-arg=-D_WIN32", "-I/usr/share/mingw-w64/include", "-O", "res",
            os.path.join(SOURCE, "app", "velmora.rc"), res, cwd=os.path.join(SOURCE, "app"))
        back = run("x86_64-w64-mingw32-windres", "-i", res, "-O", "rc")
        # One 32 x 32 icon in 8 bits a pixel, 256 colours.
        self.assertIn('"\\040\\040\\000\\000", 1, 8,', back)
        self.assertIn('VALUE "FileVersion", "1.00', back)
        self.assertIn('VALUE "ProductVersion", "1.00', back)
        self.assertIn('VALUE "ProductName", "Velmora', back)
        self.assertIn("FILEVERSION 1, 0, 0, 0", back)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp()
        run("cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", cls.out)
        debs = [name for name in os.listdir(cls.out) if name.endswith(".deb")]
        assert len(debs) == 1, debs
        cls.deb = os.path.join(cls.out, debs[0])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out)

    def test_is_named_with_the_version_and_depends_on_what_it_links(self):
        self.assertTrue(os.path.basename(self.deb).startswith("velmora_1.00_"), self.deb)
        self.assertEqual(run("dpkg-deb", "-f", self.deb, "Version").strip(), "1.00")
        depends = run("dpkg-deb", "-f", self.deb, "Depends")
        for library in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6", "fonts-liberation2"):
            self.assertIn(library, depends)

    def test_installs_starts_and_removes_cleanly(self):
        if os.geteuid() != 0:
            self.skipTest("installing a package needs root")
        installed = run("dpkg-deb", "-c", self.deb)
        files = [line.split()[-1].lstrip(".") for line in installed.splitlines() if not line.startswith("d")]
        run("dpkg", "-i", self.deb)
        self.addCleanup(subprocess.run, ["dpkg", "-r", "velmora"], capture_output=True)
        self.assertIn("install ok installed", run("dpkg-query", "-W", "-f=${Status}", "velmora"))
        for path in files:
            self.assertTrue(os.path.exists(path), path)
        desktop = desk.Desktop()
        try:
            desk.EXE = "/usr/bin/velmora"
            app = desk.Velmora(desktop)
            self.assertEqual(app.geometry()[2:], (461, 389))
            app.close_by_window_manager()
            self.assertEqual(app.finish(), 0)
            app.stop()
        finally:
            desktop.close()
        run("dpkg", "-r", "velmora")
        self.assertNotIn("install ok installed",
                         subprocess.run(["dpkg-query", "-W", "-f=${Status}", "velmora"], capture_output=True,
                                        text=True).stdout)
        for path in files:
            self.assertFalse(os.path.exists(path), path)


if __name__ == "__main__":
    unittest.main()
