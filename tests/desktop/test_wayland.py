# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Velmora in Wayland sessions under weston: natively where no X server is reachable, and on the
X server where XWayland is there too."""

import subprocess
import unittest

import test_desktop
from desktop import CAPTION, EXE, wait_for
from wayland import Weston
from wlproxy import ProtocolProxy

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
    """No X server: the program talks Wayland itself; what it asks of its toplevel is read from the
    wire, through a proxy in front of the compositor."""

    @classmethod
    def setUpClass(cls):
        cls.session = Weston()
        cls.proxy = cls.process = None
        try:
            cls.proxy = ProtocolProxy(cls.session.runtime, cls.session.socket)
            cls.process = subprocess.Popen([EXE], env=dict(cls.session.env, WAYLAND_DISPLAY=cls.proxy.name),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Shown once the compositor has configured the toplevel and the program has committed a frame.
            wait_for(cls.first_frame, what="the first frame")
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def first_frame(cls):
        configured = False
        for sent, interface, message, _ in cls.proxy.messages():
            configured = configured or (not sent and (interface, message) == ("xdg_toplevel", "configure"))
            if configured and sent and (interface, message) == ("wl_surface", "commit"):
                return True
        return False

    @classmethod
    def tearDownClass(cls):
        if cls.process:
            cls.process.kill()
            cls.process.wait()
        if cls.proxy:
            cls.proxy.close()
        cls.session.close()

    def requests(self, interface, name):
        return [arguments for sent, i, message, arguments in self.proxy.messages()
                if sent and (i, message) == (interface, name)]

    def test_the_toplevel_has_a_fixed_size_the_app_id_and_the_caption(self):
        minimum, maximum = self.requests("xdg_toplevel", "set_min_size"), self.requests("xdg_toplevel", "set_max_size")
        self.assertEqual(minimum[0], (461, 389))
        self.assertEqual(minimum[-1], maximum[-1])
        # Sizes count what the window geometry counts: Qt 6.8 counts the frame it draws round the
        # client area, Qt 6.4 leaves it out; either way the size is fixed.
        geometry = self.requests("xdg_surface", "set_window_geometry")[-1][2:]
        self.assertIn(minimum[-1], ((461, 389), geometry))
        self.assertEqual(self.requests("xdg_toplevel", "set_app_id"), [("example.velmora.Velmora",)])
        self.assertEqual(self.requests("xdg_toplevel", "set_title"), [(CAPTION,)])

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
