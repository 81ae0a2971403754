# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""velmora.exe read back as Windows reads it: its resources, its import table and its load
configuration."""

import os
import re
import struct
import subprocess
import unittest

EXE = os.environ["VELMORA_EXE"]
TRIPLET = os.environ.get("VELMORA_TRIPLET", "x86_64-w64-mingw32")
WIDE = TRIPLET.startswith("x86_64")
# Present on every Windows from 7 on; nothing of the compiler's own may be needed beside the program.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "advapi32.dll", "shell32.dll",
               "comctl32.dll"}
LOAD_LIBRARY_SEARCH_SYSTEM32 = 0x800


def tool(name, *args):
    return subprocess.run([f"{TRIPLET}-{name}", *args], capture_output=True, text=True, check=True,
                          errors="replace").stdout


def dependent_load_flags(path):
    """The DependentLoadFlags of a PE program's load configuration, or None where it has none."""
    with open(path, "rb") as program:
        image = program.read()
    header = struct.unpack_from("<I", image, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H12xH", image, header + 6)
    optional = header + 24
    wide = struct.unpack_from("<H", image, optional)[0] == 0x20B
    address, size = struct.unpack_from("<II", image, optional + (112 if wide else 96) + 8 * 10)
    if not address:
        return None
    for i in range(sections):
        entry = optional + optional_size + 40 * i
        virtual_size, virtual, _, raw = struct.unpack_from("<IIII", image, entry + 8)
        if virtual <= address < virtual + virtual_size:
            start = raw + address - virtual
            field = 0x4E if wide else 0x36
            if struct.unpack_from("<I", image, start)[0] < field + 2:
                return None
            return struct.unpack_from("<H", image, start + field)[0]
    return None


class Executable(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.resources = tool("windres", "-i", EXE, "-O", "rc")
        cls.headers = tool("objdump", "-p", EXE)

    def test_every_icon_group_is_one_32_by_32_icon_of_8_bits(self):
        groups = re.findall(r"14 /\* RT_GROUP_ICON \*/\s*BEGIN(.*?)END", self.resources, re.S)
        self.assertTrue(groups, "no icon group")
        for group in groups:
            entries = re.findall(r'"\\(\d{3})\\(\d{3})\\\d{3}\\\d{3}", (\d+), (\d+),', group)
            self.assertEqual(len(entries), 1, group)
            width, height, planes, bits = entries[0]
            self.assertEqual((int(width, 8), int(height, 8), int(bits)), (32, 32, 8))

    def test_file_and_product_version_are_1_00(self):
        self.assertRegex(self.resources, r"FILEVERSION 1, 0, 0, 0")
        self.assertRegex(self.resources, r"PRODUCTVERSION 1, 0, 0, 0")
        self.assertIn('VALUE "FileVersion", "1.00"', self.resources)
        self.assertIn('VALUE "ProductVersion", "1.00"', self.resources)

    def test_carries_the_text_the_picture_decoded_and_a_per_monitor_dpi_manifest(self):
        self.assertIn('"EXPLANATION.TXT" RCDATA', self.resources)
        # Decoded when the program was built: a bitmap of the picture's own size, under its name.
        bitmap = re.search(r'"OBSERVER-ARROW.JPG" 2 /\* RT_BITMAP \*/\s+BEGIN\s+(0x\w+)L\s*,\s*(0x\w+)L\s*,\s*(0x\w+)L',
                           self.resources)
        self.assertIsNotNone(bitmap, "no bitmap of the arrow picture")
        # The header's size, then the width and the height.
        self.assertEqual(tuple(int(v, 16) for v in bitmap.groups()), (40, 47, 56))
        self.assertNotIn("OBSERVER-ARROW.JPG\" 10", self.resources, "the JPEG itself is still there")
        self.assertIn("1 24 /* RT_MANIFEST */", self.resources)
        self.assertIn("PerMonitorV2", self.resources)

    def test_the_manifest_names_the_programs_architecture(self):
        (identity,) = re.findall(r'assemblyIdentity type=""win32"" name=""example.velmora.Velmora""[^>]*', self.resources)
        self.assertIn(f'processorArchitecture=""{"amd64" if WIDE else "x86"}""', identity)

    def test_imports_only_windows_system_dlls_and_no_picture_decoder(self):
        imported = {name.lower() for name in re.findall(r"DLL Name: (\S+)", self.headers)}
        self.assertIn("user32.dll", imported)
        self.assertLessEqual(imported, SYSTEM_DLLS, imported - SYSTEM_DLLS)
        self.assertFalse(imported & {"ole32.dll", "oleaut32.dll", "windowscodecs.dll", "oleacc.dll"}, imported)

    def test_dlls_of_its_imports_come_from_the_system_folder_only(self):
        self.assertEqual(dependent_load_flags(EXE), LOAD_LIBRARY_SEARCH_SYSTEM32)

    def test_is_a_program_of_its_architecture_and_the_window_subsystem(self):
        self.assertIn("file format pei-x86-64" if WIDE else "file format pei-i386", self.headers)
        self.assertRegex(self.headers, r"Subsystem\s+00000002")


if __name__ == "__main__":
    unittest.main()
