# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A DLL planted beside velmora.exe under the name of a system DLL that is not a KnownDLL, in a
Downloads folder, with Wine told to prefer a native DLL of that name: the program never runs it."""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "desktop"))
from desktop import LAUNCHER, Desktop, Velmora  # noqa: E402

EXE = pathlib.Path(os.environ["VELMORA_EXE"])
PLANTED = pathlib.Path(os.environ["VELMORA_PLANTED_DLL"])
BARE = pathlib.Path(os.environ["VELMORA_BARE_IMPORTS"])
NAMES = ("uxtheme.dll", "version.dll", "msimg32.dll")


class Planting(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()
        cls.folder = pathlib.Path(tempfile.mkdtemp(prefix="velmora-downloads-"))
        shutil.copy(EXE, cls.folder / "velmora.exe")
        shutil.copy(BARE, cls.folder / "bare.exe")

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()
        shutil.rmtree(cls.folder)

    def planted(self, name):
        shutil.copy(PLANTED, self.folder / name)
        self.addCleanup(lambda: (self.folder / name).unlink())
        mark = self.folder / f"{name}.mark"
        self.addCleanup(lambda: mark.unlink(missing_ok=True))
        return {"WINEDLLOVERRIDES": f"mscoree,mshtml=;{name[:-4]}=n,b"}, mark

    def test_a_planted_dll_never_runs(self):
        for name in NAMES:
            with self.subTest(name=name):
                env, mark = self.planted(name)
                # A bare program with the same imports, policy and system controls shows what Wine
                # itself loads from beside any such program, before its first instruction or for its
                # own controls, which the program cannot prevent.
                bare = subprocess.run([*LAUNCHER, str(self.folder / "bare.exe")], env=dict(self.desktop.env, **env),
                                      capture_output=True, timeout=60)
                # (Wine refuses to start it where the planted DLL lacks what Wine's own DLLs import.)
                if mark.exists() or bare.returncode != 0:
                    mark.unlink(missing_ok=True)
                    self.skipTest(f"Wine loads the planted {name} for its own DLLs in any such program")
                app = Velmora(self.desktop, executable=str(self.folder / "velmora.exe"), **env)
                try:
                    # Started, shown, and a run going: every DLL that the window and a tick need is loaded.
                    app.click(40, 20)
                    time.sleep(1)
                finally:
                    app.stop()
                self.assertFalse(mark.exists(), f"the planted {name} ran inside the program")


if __name__ == "__main__":
    unittest.main()
