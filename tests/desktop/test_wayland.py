# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Velmora in Wayland sessions under weston: natively where no X server is reachable, and on the
X server where XWayland is there too."""

import re
import subprocess
import tempfile
import unittest

import test_desktop
from desktop import CAPTION, EXE, wait_for
from wayland import Weston

BACKGROUND = (128, 128, 255)


def longest_run(image, colour):
    """The longest horizontal run of one exact colour in a picture."""
    best = 0
    for y in range(image.height):
        row = image.pixels[3 * y * image.width:3 * (y + 1) * image.width]
        run = 0
        for x in range(image.width):
            run = run + 1 if row[3 * x:3 * x + 3] == bytes(colour) else 0
            best = max(best, run)
    return best


class WaylandOnly(unittest.TestCase):
    """No X server: the program talks Wayland itself; its protocol requests are read from WAYLAND_DEBUG."""

    @classmethod
    def setUpClass(cls):
        cls.session = Weston()
        cls.protocol = tempfile.TemporaryFile()
        cls.process = subprocess.Popen([EXE], env=dict(cls.session.env, WAYLAND_DEBUG="1"),
                                       stdout=subprocess.DEVNULL, stderr=cls.protocol)
        # Shown once the compositor has configured the toplevel and the program has committed a frame.
        wait_for(lambda: re.search(r"xdg_toplevel@\d+\.configure.*wl_surface@\d+\.commit", cls.log(), re.S),
                 what="the first frame")

    @classmethod
    def tearDownClass(cls):
        cls.process.kill()
        cls.process.wait()
        cls.protocol.close()
        cls.session.close()

    @classmethod
    def log(cls):
        cls.protocol.seek(0)
        return cls.protocol.read().decode(errors="replace")

    def requests(self, name):
        return re.findall(r"-> xdg_toplevel@\d+\." + name + r"\((.*)\)", self.log())

    def test_the_toplevel_has_a_fixed_size_the_app_id_and_the_caption(self):
        self.assertEqual(self.requests("set_min_size"), ["461, 389"])
        self.assertEqual(self.requests("set_max_size"), ["461, 389"])
        self.assertEqual(self.requests("set_app_id"), ['"example.velmora.Velmora"'])
        self.assertEqual(self.requests("set_title"), [f'"{CAPTION}"'])

    def test_the_screen_shows_the_whole_client_area(self):
        # A row of the window's background between the title and the arrow spans the client area.
        wait_for(lambda: longest_run(self.session.screenshot(), BACKGROUND) >= 461, what="the window on the screen")
        self.assertEqual(longest_run(self.session.screenshot(), BACKGROUND), 461)


class OnXWayland(test_desktop.Window):
    """An X server reachable beside the compositor: the program uses it, and the X window checks hold."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = Weston(xwayland=True)


if __name__ == "__main__":
    unittest.main()
