# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a teacher installs: the installed tree and its validators, the Debian package and its
checks, its round trip on a fresh root of this machine's Debian release, and the Windows resource compiled with mingw-w64."""

import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
import desktop as desk  # noqa: E402
from fresh_root import ROOT_ENV, FreshDebianTestCase, in_root  # noqa: E402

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


HICOLOR_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def png_rgba(data):
    """The size and the RGBA bytes of an 8-bit RGBA PNG without interlacing, as rsvg-convert writes."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (8, 6, 0), (depth, colour, interlace)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, out, previous = zlib.decompress(idat), width * 4, bytearray(), bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        out += line
        previous = line
    return (width, height), bytes(out)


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

    def icon(self, size):
        return self.path("share", "icons", "hicolor", f"{size}x{size}", "apps", APP_ID + ".png")

    def test_the_program_and_its_desktop_files_are_installed(self):
        self.assertTrue(os.access(self.path("bin", "velmora"), os.X_OK))
        self.assertTrue(os.path.isfile(self.path("share", "applications", APP_ID + ".desktop")))
        self.assertTrue(os.path.isfile(self.path("share", "metainfo", APP_ID + ".metainfo.xml")))

    def test_the_icon_is_an_svg_with_a_png_at_each_size_of_the_theme(self):
        svg = self.path("share", "icons", "hicolor", "scalable", "apps", APP_ID + ".svg")
        with open(svg, encoding="utf-8") as text:
            self.assertIn('<svg xmlns="http://www.w3.org/2000/svg"', text.read())
        for size in HICOLOR_SIZES:
            with self.subTest(size=size):
                self.assertEqual(png_size(self.icon(size)), (size, size))

    @unittest.skipUnless(shutil.which("rsvg-convert"), "needs rsvg-convert")
    def test_each_png_icon_is_the_svg_rendered_at_its_size(self):
        svg = self.path("share", "icons", "hicolor", "scalable", "apps", APP_ID + ".svg")
        for size in HICOLOR_SIZES:
            with self.subTest(size=size):
                fresh = subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), svg],
                                       capture_output=True, check=True).stdout
                with open(self.icon(size), "rb") as png:
                    installed_size, installed = png_rgba(png.read())
                fresh_size, rendered = png_rgba(fresh)
                self.assertEqual(installed_size, fresh_size)
                # Within what two releases of the renderer differ by in an edge's coverage
                # (librsvg 2.54 and 2.60: 3 levels at 16 px).
                self.assertLessEqual(max(abs(a - b) for a, b in zip(installed, rendered)), 6)
                # Smooth edges, not a blocky enlargement: partly transparent pixels along the outline.
                self.assertGreater(sum(1 for alpha in installed[3::4] if 0 < alpha < 255), size)

    def test_the_manual_page_is_installed_in_english_and_bulgarian(self):
        for folder, name in (("man1", "NAME"), (os.path.join("bg", "man1"), "ИМЕ")):
            with self.subTest(folder=folder):
                with gzip.open(self.path("share", "man", folder, "velmora.1.gz"), "rt", encoding="utf-8") as page:
                    text = page.read()
                self.assertIn(f".SH {name}\n", text)
                self.assertIn("\\-\\-version", text)

    def test_the_desktop_entry_is_valid_and_lists_the_program_under_education_and_physics(self):
        entry = self.path("share", "applications", APP_ID + ".desktop")
        run("desktop-file-validate", entry)
        with open(entry, encoding="utf-8") as text:
            content = text.read()
        self.assertIn("Categories=Education;Physics;\n", content)
        self.assertIn(f"Icon={APP_ID}\n", content)
        self.assertIn("Comment[bg]=", content)

    def test_the_metainfo_is_valid_with_release_one_hundredth_and_the_gpl(self):
        metainfo = self.path("share", "metainfo", APP_ID + ".metainfo.xml")
        run("appstreamcli", "validate", "--no-net", metainfo)
        with open(metainfo, encoding="utf-8") as text:
            content = text.read()
        self.assertIn('<release version="1.00"', content)
        self.assertIn('<summary xml:lang="bg">', content)
        self.assertIn('<content_rating type="oars-1.1"/>', content)
        self.assertIn("<metadata_license>CC0-1.0</metadata_license>", content)
        self.assertIn("<project_license>GPL-3.0-or-later</project_license>", content)


class PlainConfigure(unittest.TestCase):
    """A packager's plain configure: no build type, no preset, the tests turned off."""

    @classmethod
    def setUpClass(cls):
        cls.build = tempfile.mkdtemp()
        run("cmake", "-S", SOURCE, "-B", cls.build, "-G", "Ninja", "-DBUILD_TESTING=OFF")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.build)

    def test_an_empty_build_type_builds_a_release(self):
        with open(os.path.join(self.build, "CMakeCache.txt"), encoding="utf-8") as cache:
            self.assertIn("CMAKE_BUILD_TYPE:STRING=Release\n", cache.read())

    def test_build_testing_off_registers_no_test(self):
        self.assertIn("Total Tests: 0", run("ctest", "--test-dir", self.build, "-N"))
        self.assertFalse(os.path.exists(os.path.join(self.build, "tests")))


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


def build_deb(folder):
    """The binary package built from the source package, as dpkg-buildpackage builds it on this
    machine, from the files of the working tree that git knows; its tests are the suite's own."""
    tree = os.path.join(folder, "velmora")
    for name in run("git", "-C", SOURCE, "ls-files", "-z").split("\0"):
        if name and os.path.isfile(os.path.join(SOURCE, name)):
            os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
            shutil.copy2(os.path.join(SOURCE, name), os.path.join(tree, name))
    env = dict(os.environ, DEB_BUILD_OPTIONS="nocheck parallel=4", DEB_BUILD_PROFILES="nocheck")
    result = subprocess.run(["dpkg-buildpackage", "--build=binary", "--no-sign"], cwd=tree, env=env,
                            capture_output=True, text=True, timeout=1200)
    assert result.returncode == 0, result.stdout[-3000:] + result.stderr[-3000:]
    debs = [name for name in os.listdir(folder) if name.endswith(".deb") and "-dbgsym" not in name]
    assert len(debs) == 1, debs
    return os.path.join(folder, debs[0])


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp()
        cls.deb = build_deb(cls.out)
        cls.tree = os.path.join(cls.out, "tree")
        run("dpkg-deb", "-x", cls.deb, cls.tree)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out)

    def field(self, name):
        return run("dpkg-deb", "-f", self.deb, name).strip()

    def test_is_named_with_the_version_and_depends_on_what_it_links(self):
        self.assertEqual(os.path.basename(self.deb), "velmora_1.00_amd64.deb")
        self.assertEqual(self.field("Version"), "1.00")
        depends = [name.split()[0] for name in self.field("Depends").split(", ")]
        for library in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libc6"):
            # Debian 13 names some libraries anew for their 64-bit time (libqt6core6t64).
            self.assertTrue(any(name in (library, library + "t64") for name in depends), (library, depends))
        # The window's font from the package that holds it on this release, not a transitional
        # one that only leads to it (fonts-liberation2 on Debian 12, fonts-liberation on 13).
        font = run("fc-match", "--format=%{file}", "Liberation Serif")
        self.assertIn(run("dpkg-query", "--search", font).split(":")[0], depends)

    def test_recommends_what_is_optional(self):
        self.assertEqual(self.field("Recommends"), "qt6-translations-l10n, qt6-wayland")

    def test_describes_itself_in_a_summary_and_paragraphs(self):
        lines = self.field("Description").splitlines()
        self.assertEqual(lines[0], "teaching program, in Bulgarian, that shows the Doppler effect")
        self.assertGreaterEqual(len(lines), 5)
        self.assertIn(" .", lines)

    def test_lintian_pedantic_finds_no_error_and_no_warning(self):
        result = subprocess.run(["lintian", "--pedantic", "--display-info", "--display-experimental", self.deb],
                                capture_output=True, text=True, timeout=300)
        tags = [line for line in result.stdout.splitlines() if re.match(r"[EWIPXO]: ", line)]
        self.assertEqual([tag for tag in tags if tag[0] in "EW"], [], result.stdout)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_carries_a_machine_readable_copyright_and_a_compressed_changelog(self):
        doc = os.path.join(self.tree, "usr", "share", "doc", "velmora")
        with open(os.path.join(doc, "copyright"), encoding="utf-8") as text:
            copyright = text.read()
        self.assertTrue(copyright.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("License: GPL-3+\n", copyright)
        self.assertIn("/usr/share/common-licenses/GPL-3", copyright)
        self.assertIn("License: CC0-1.0\n", copyright)
        with open(os.path.join(doc, "changelog.gz"), "rb") as compressed:
            header = compressed.read(10)
        self.assertEqual(header[4:8], b"\0\0\0\0")  # no time stamp, so that builds repeat
        with gzip.open(os.path.join(doc, "changelog.gz"), "rt", encoding="utf-8") as text:
            self.assertTrue(text.readline().startswith("velmora (1.00) "))

    def test_the_program_is_hardened_and_carries_no_compiler_notes(self):
        program = os.path.join(self.tree, "usr", "bin", "velmora")
        dynamic = run("readelf", "--dynamic", program)
        self.assertIn("BIND_NOW", dynamic)
        self.assertIn("PIE", dynamic)
        self.assertIn("GNU_RELRO", run("readelf", "--program-headers", program))
        symbols = run("readelf", "--dyn-syms", "--wide", program)
        self.assertIn("__stack_chk_fail", symbols)
        self.assertRegex(symbols, r"__\w+_chk@")
        sections = run("readelf", "--section-headers", "--wide", program)
        self.assertNotIn(" .comment ", sections)
        self.assertNotIn(" .note ", sections)


class FreshRoot(FreshDebianTestCase):
    """The README's install line on a fresh root of this machine's release, never on the machine: installed with apt,
    started against this machine's X server, removed, purged and gone."""

    @classmethod
    def prepare(cls):
        cls.deb = build_deb(os.path.join(cls.work, "out"))
        cls.contents = [line.split()[-1].lstrip(".") for line in run("dpkg-deb", "-c", cls.deb).splitlines()
                        if not line.startswith("d")]
        shutil.copy(cls.deb, os.path.join(cls.root, "tmp"))
        cls.before = cls.velmora_paths()

    @classmethod
    def velmora_paths(cls):
        """Every path in the root that names the program, outside the folder that holds the .deb."""
        found = []
        for folder, folders, files in os.walk(cls.root):
            relative = os.path.relpath(folder, cls.root)
            if relative.split(os.sep)[0] in ("proc", "sys", "dev", "tmp"):
                folders[:] = []
                continue
            found += [os.path.join("/", relative, name) for name in folders + files if "velmora" in name.lower()]
        return sorted(found)

    def status(self):
        return subprocess.run(in_root(self.root, "dpkg-query", "-W", "-f=${db:Status-Abbrev}", "velmora"),
                              env=ROOT_ENV, capture_output=True, text=True).stdout.strip()

    def window(self, desktop, command):
        """A screenshot of the program's window at rest, which then closes by the window manager."""
        app = desk.Velmora(desktop, command=["env", "-i", f"DISPLAY={desktop.env['DISPLAY']}",
                                             *(f"{k}={v}" for k, v in ROOT_ENV.items()), *command])
        try:
            self.assertEqual(app.geometry()[2:], (461, 389))
            shot = app.screenshot()
            app.close_by_window_manager()
            self.assertEqual(app.finish(), 0)
        finally:
            app.stop()
        return shot

    def test_1_apt_installs_the_package_with_what_it_needs(self):
        self.assertEqual(self.before, [])
        self.root_run("sh", "-c", "cd /tmp && apt-get install --yes --quiet ./velmora_1.00_amd64.deb")
        self.assertEqual(self.status(), "ii")
        for path in self.contents:
            self.assertTrue(os.path.isfile(os.path.join(self.root, path.lstrip("/"))), path)

    def test_2_the_installed_program_shows_the_same_window_as_the_build_trees(self):
        desktop = desk.Desktop()
        try:
            built = self.window(desktop, [desk.EXE])
            installed = self.window(desktop, in_root(self.root, "/usr/bin/velmora", x11=True, own_pids=False))
        finally:
            desktop.close()
        self.assertEqual((installed.width, installed.height), (built.width, built.height))
        differing = sum(1 for i in range(0, len(built.pixels), 3) if built.pixels[i:i + 3] != installed.pixels[i:i + 3])
        self.assertEqual(differing, 0)

    def test_3_remove_and_purge_leave_no_file_behind(self):
        self.root_run("apt-get", "remove", "--yes", "--quiet", "velmora")
        # Removed, the package is no longer one that apt knows of; dpkg purges what may be left.
        self.root_run("dpkg", "--purge", "velmora")
        self.assertNotIn(self.status(), ("ii", "rc"))
        for path in self.contents:
            self.assertFalse(os.path.lexists(os.path.join(self.root, path.lstrip("/"))), path)
        self.assertEqual(self.velmora_paths(), [])


class FreshRunScript(FreshDebianTestCase):
    """scripts/run.sh on a fresh root of this machine's release: it installs what building and running need, and no
    test tool."""

    @classmethod
    def prepare(cls):
        cls.copy_tree(SOURCE)
        cls.tools = run("bash", "-c", 'eval "$(sed -n "/^tests=(/,/^)/p" scripts/setup.sh)"; printf "%s\\n" "${tests[@]}"',
                        cwd=SOURCE).split()

    def test_builds_and_starts_the_program_and_asks_for_no_test_tool(self):
        result = subprocess.run(in_root(self.root, "sh", "-c", "cd /src && scripts/run.sh"), env=ROOT_ENV,
                                capture_output=True, text=True, timeout=1200)
        # No display in the root: the program was built and started, and said so.
        self.assertEqual(result.returncode, 1, result.stdout[-3000:] + result.stderr[-3000:])
        self.assertIn("Velmora: няма дисплей", result.stderr)
        self.assertGreater(len(self.tools), 20)
        asked = set(self.root_run("apt-mark", "showmanual").split())
        self.assertEqual(sorted(asked & set(self.tools)), [])
        installed = set(self.root_run("dpkg-query", "-W", "-f=${Package}\\n").split())
        for tool in ("libgtest-dev", "valgrind", "strace", "xvfb", "openbox", "imagemagick", "at-spi2-core",
                     "g++-mingw-w64-x86-64-posix", "wine", "lintian", "mmdebstrap"):
            self.assertNotIn(tool, installed)


if __name__ == "__main__":
    unittest.main()
