# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""velmora.exe read back as Windows reads it: its resources and its import table."""

import os
import re
import subprocess
import unittest

EXE = os.environ["VELMORA_EXE"]
# Present on every Windows from 7 on; nothing of the compiler's own may be needed beside the program.
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "ole32.dll", "msvcrt.dll", "advapi32.dll",
               "shell32.dll", "comctl32.dll", "windowscodecs.dll"}


def tool(name, *args):
    return subprocess.run([f"x86_64-w64-mingw32-{name}", *args], capture_output=True, text=True, check=True,
                          errors="replace").stdout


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

    def test_carries_the_content_and_a_per_monitor_dpi_manifest(self):
        for name in ("EXPLANATION.TXT", "OBSERVER-ARROW.JPG"):
            self.assertIn(f'"{name}" RCDATA', self.resources)
        self.assertIn("1 24 /* RT_MANIFEST */", self.resources)
        self.assertIn("PerMonitorV2", self.resources)

    def test_imports_only_windows_system_dlls(self):
        imported = {name.lower() for name in re.findall(r"DLL Name: (\S+)", self.headers)}
        self.assertIn("user32.dll", imported)
        self.assertLessEqual(imported, SYSTEM_DLLS, imported - SYSTEM_DLLS)

    def test_is_a_64_bit_program_of_the_window_subsystem(self):
        self.assertIn("file format pei-x86-64", self.headers)
        self.assertRegex(self.headers, r"Subsystem\s+00000002")


if __name__ == "__main__":
    unittest.main()
