# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Velmora met as a user meets it: the built program in Xvfb with openbox, real input events."""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from desktop import (CAPTION, EXE, LAUNCHER, WINE, Desktop, DesktopTestCase, Velmora, circle_in, near,
                     sixty_four_bit_only, wait_for)
from xproxy import HidingProxy

BACKGROUND = (128, 128, 255)
LIGHT_GREEN = (128, 255, 128)
TITLE_ORANGE = (255, 192, 128)


def ramp(tick):
    """The fill colour of a tick: blue turning green, green, green turning red."""
    blue = max(255 - tick, 0)
    red = min(max(tick - 250, 20), 255)
    green = 255 - blue if blue > 0 else 255 - red
    return red, green, blue


class OnDesktop(DesktopTestCase):
    scale_env = {}

    def setUp(self):
        self.app = Velmora(self.desktop, **self.scale_env)
        self.addCleanup(self.app.stop)

    def assertRunStarted(self):
        # The program handles the input a moment after it is sent; a busy machine may let ticks by
        # before a screenshot, so the circle's colour is judged at the tick its place shows.
        try:
            circle = wait_for(lambda: circle_in(self.app.screenshot(), self.app.scale), timeout=30, what="the circle")
        except TimeoutError:
            self.fail("no circle after Start")
        left, right, fill = circle
        tick = max(round(((left + right) / 2 * 15 - 307.5) / 14.5), 0)
        # Start paints it pure blue; from the first tick on it follows the ramp.
        self.assertTrue(near(fill, ramp(tick), 6) or tick <= 1 and fill == (0, 0, 255), (tick, fill))


class Window(OnDesktop):
    def test_caption(self):
        # The icon's images are rows of the behaviour table.
        self.assertEqual(self.app.prop("_NET_WM_NAME").split("=", 1)[1].strip(), f'"{CAPTION}"')

    def test_fixed_normal_window_with_a_close_button_only(self):
        self.assertEqual(self.app.geometry()[2:], (461, 389))
        hints = self.app.prop("WM_NORMAL_HINTS")
        self.assertIn("program specified minimum size: 461 by 389", hints)
        self.assertIn("program specified maximum size: 461 by 389", hints)
        self.assertIn("_NET_WM_WINDOW_TYPE_NORMAL", self.app.prop("_NET_WM_WINDOW_TYPE"))
        flags, functions, decorations = (int(v, 16) for v in
                                          re.findall(r"0x[0-9a-f]+", self.app.prop("_MOTIF_WM_HINTS"))[:3])
        self.assertTrue(flags & 1 and flags & 2, "functions and decorations are given")
        self.assertFalse(functions & (0x08 | 0x10), "minimise or maximise offered")
        self.assertTrue(functions & 0x20, "close not offered")
        self.assertFalse(decorations & (0x20 | 0x40), "a minimise or maximise button")
        # A window of a fixed size offers no resizing and has no resize handle.
        self.assertFalse(functions & (0x01 | 0x02), "resizing offered")
        self.assertFalse(decorations & (0x01 | 0x04), "a resize handle")
        # Move and close; border, title and menu: as Windows gives a fixed caption with a close button.
        self.assertEqual((hex(functions), hex(decorations)), ("0x24", "0x1a"))


class Screen(OnDesktop):
    def test_colours_at_rest(self):
        shot = self.app.screenshot()
        self.assertEqual(self.app.pixel(300, 100, shot), BACKGROUND)
        self.assertEqual(self.app.pixel(10, 14, shot), LIGHT_GREEN)
        self.assertEqual(self.app.pixel(135, 20, shot), TITLE_ORANGE)
        self.assertTrue(near(self.app.pixel(240, 190, shot), (255, 255, 255), 8))
        self.assertIsNone(circle_in(shot, self.app.scale))
        self.assertEqual(self.app.pixel(16, 100, shot), BACKGROUND, "the strip shows")

    def test_a_run_moves_grows_and_recolours_the_circle(self):
        self.app.click(40, 20)
        self.assertRunStarted()
        # However many ticks a busy machine lets by: the centre tells the tick, 14.5 twips a tick;
        # the size and the colour must agree with it.
        left, right, fill = wait_for(lambda: (circle := circle_in(self.app.screenshot(), self.app.scale))
                                     and (circle[0] + circle[1]) / 2 * 15 > 307.5 + 14.5 * 20 and circle,
                                     what="the circle twenty ticks on")
        centre = (left + right) / 2
        tick = round((centre * 15 - 307.5) / 14.5)
        # Partly covered edge pixels count whole: up to a pixel too wide on each side.
        self.assertLessEqual(abs((right - left) - (615 + 3 * tick) / 15), 2.0)
        self.assertTrue(near(fill, ramp(tick), 4), (fill, ramp(tick)))


@sixty_four_bit_only
class ScreenAtScaleTwo(Screen):
    scale_env = {"QT_SCALE_FACTOR": "2"}
    dpi = 192

    def test_the_client_area_doubles(self):
        self.assertEqual(self.app.geometry()[2:], (922, 778))


@sixty_four_bit_only
class WindowAtScaleOneAndAHalf(OnDesktop):
    scale_env = {"QT_SCALE_FACTOR": "1.5"}
    dpi = 144

    def test_the_client_area_keeps_its_proportions(self):
        width, height = self.app.geometry()[2:]
        self.assertLessEqual(abs(width - 461 * 1.5), 1)
        self.assertLessEqual(abs(height - 389 * 1.5), 1)
        self.assertEqual(self.app.pixel(135, 20), TITLE_ORANGE)


@sixty_four_bit_only
class TicksWhileHeld(OnDesktop):
    """A modal loop of the desktop's own, here the text box's scroll arrow held down, does not hold
    the ticks up: the circle moves on while it is held, and the run ends. How closely the ticks
    keep real time is the benchmarks' figure: a busy machine stretches it."""

    def circle_tick(self):
        """The tick that the circle shows, from its centre (14.5 twips a tick while it grows)."""
        circle = circle_in(self.app.screenshot(), self.app.scale)
        if circle is None:
            return None
        left, right, _ = circle
        return ((left + right) / 2 * 15 - 307.5) / 14.5

    def text_rows(self):
        shot = self.app.screenshot()
        return [shot.at(x * self.app.scale, y * self.app.scale) for y in range(205, 380, 3) for x in range(20, 400, 7)]

    def test_the_circle_moves_on_while_the_scroll_arrow_is_held_and_the_run_ends(self):
        self.app.click(40, 20)
        self.assertRunStarted()
        # The lower arrow of the text box's scroll bar, at the box's bottom right.
        arrow = (int(445 * self.app.scale), int(380 * self.app.scale))
        wait_for(lambda: (self.circle_tick() or 0) > 20, timeout=60, what="the run under way")
        text_before = self.text_rows()
        self.desktop.run("xdotool", "mousemove", "--window", self.app.window, *map(str, arrow), "mousedown", "1")
        try:
            first = self.circle_tick()
            # Held until the circle has gone on by ten ticks: a loop that held the ticks up would
            # keep it where it was.
            wait_for(lambda: self.circle_tick() > first + 10, timeout=60, interval=0.2,
                     what="the circle to move on while the arrow is held")
            self.assertNotEqual(self.text_rows(), text_before, "the held arrow did not scroll the text")
        finally:
            self.desktop.run("xdotool", "mouseup", "1")
        wait_for(lambda: self.circle_tick() is None, timeout=300, interval=0.5, what="the run's end")


def windows_frame(desktop):
    """The frame that Wine itself puts round the window's client area, as the program centres it:
    left, top, right, bottom. Wine's caption bar is its own (19 px in Wine 8, 26 in Wine 10),
    whatever the window manager draws."""
    out = desktop.run(*LAUNCHER, os.environ["VELMORA_DRIVER"], "frame", timeout=120)
    return tuple(int(v) for v in re.search(r"frame (-?\d+) (-?\d+) (-?\d+) (-?\d+)", out).groups())


@sixty_four_bit_only
class Placement(unittest.TestCase):
    def test_the_frame_is_centred_on_the_work_area(self):
        # Under Wine the frame on the screen is the window manager's, not the one Windows' metrics
        # give, which the program centres: so that one is measured, round the client area.
        for scale in (1,) if WINE else (1, 2):
            with self.subTest(scale=scale):
                # Qt takes its scale from the environment, Windows from the screen's dpi.
                desktop = Desktop(dpi=96 * scale)
                self.addCleanup(desktop.close)
                area_left, area_top, area_width, area_height = desktop.work_area()
                if WINE:
                    frame_left, frame_top, frame_right, frame_bottom = windows_frame(desktop)
                app = Velmora(desktop, QT_SCALE_FACTOR=str(scale))
                self.addCleanup(app.stop)
                if WINE:
                    x, y, width, height = app.geometry()
                    left, top = x - frame_left, y - frame_top
                    width, height = width + frame_left + frame_right, height + frame_top + frame_bottom
                else:
                    left, top, width, height = app.frame()
                self.assertLessEqual(abs(left + width / 2 - (area_left + area_width / 2)), 1, (left, top, width, height))
                self.assertLessEqual(abs(top + height / 2 - (area_top + area_height / 2)), 1, (left, top, width, height))
                app.stop()

    def test_on_a_screen_smaller_than_the_window_the_title_bar_stays_on_it(self):
        desktop = Desktop(320, 240)
        self.addCleanup(desktop.close)
        app = Velmora(desktop, painted=False)
        self.addCleanup(app.stop)
        self.assertEqual(app.frame()[:2], desktop.work_area()[:2])


def free_display():
    return next(f":{n}" for n in range(98, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))


@unittest.skipIf(WINE, "a Windows program always has its desktop")
class StartupFailures(unittest.TestCase):
    """Each failure of the platform before the window shows: one line and status 1, never a signal."""

    def run_program(self, stderr=subprocess.PIPE, runtime=True, **env):
        clean = {k: v for k, v in os.environ.items()
                 if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR")}
        # As in a session; without it libwayland itself complains before Qt does.
        if runtime:
            clean["XDG_RUNTIME_DIR"] = tempfile.mkdtemp()
            self.addCleanup(os.rmdir, clean["XDG_RUNTIME_DIR"])
        return subprocess.run([EXE], env=dict(clean, **env), stdout=subprocess.DEVNULL, stderr=stderr, timeout=20)

    def test_one_line_that_says_what_failed_and_status_one(self):
        dead = free_display()
        cases = [
            ("neither display set", {}, "не е зададена нито DISPLAY, нито WAYLAND_DISPLAY"),
            ("a dead X display", {"DISPLAY": dead}, f"няма връзка с дисплея „{dead}“ (DISPLAY)"),
            ("a dead Wayland display", {"WAYLAND_DISPLAY": "velmora-none"},
             "няма връзка с дисплея „velmora-none“ (WAYLAND_DISPLAY)"),
            ("both dead", {"DISPLAY": dead, "WAYLAND_DISPLAY": "velmora-none"},
             f"„{dead}“ (DISPLAY), нито с „velmora-none“ (WAYLAND_DISPLAY)"),
            ("linuxfb without a frame buffer", {"QT_QPA_PLATFORM": "linuxfb:fb=/dev/velmora-none"},
             "няма екран, на който да се покаже прозорецът (linuxfb)"),
            ("a platform that is not installed", {"QT_QPA_PLATFORM": "velmora-none"},
             'Could not find the Qt platform plugin "velmora-none"'),
        ]
        # Outside a session: no runtime folder, and the display variables set but empty.
        neither = "не е зададена нито DISPLAY, нито WAYLAND_DISPLAY"
        cases += [("neither set, outside a session", {"runtime": False}, neither),
                  ("both empty, outside a session", {"DISPLAY": "", "WAYLAND_DISPLAY": "", "runtime": False}, neither)]
        for name, env, expected in cases:
            with self.subTest(name):
                result = self.run_program(**env)
                lines = result.stderr.decode().splitlines()
                self.assertEqual(result.returncode, 1, lines)
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith("Velmora: "), lines)
                self.assertIn(expected, lines[0])

    def test_a_closed_standard_error_gives_status_one_not_a_signal(self):
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            result = self.run_program(stderr=write_end, DISPLAY=free_display())
        finally:
            os.close(write_end)
        self.assertEqual(result.returncode, 1)


@unittest.skipIf(WINE, "the X server and Qt's own start-up are Linux's")
class StartupOnDesktop(DesktopTestCase):
    def test_an_x_server_without_the_keyboard_extension_starts_normally(self):
        proxy = HidingProxy(self.desktop.env["DISPLAY"], "XKEYBOARD")
        self.addCleanup(proxy.close)
        app = Velmora(self.desktop, DISPLAY=proxy.display, QT_XCB_NO_MITSHM="1")
        self.addCleanup(app.stop)
        app.keys("Tab", "space")
        wait_for(lambda: circle_in(app.screenshot(), 1), timeout=30, what="a run started from the keyboard")
        app.close_by_window_manager()
        self.assertEqual(app.finish(), 0)
        self.assertNotIn("Velmora:", app.process.stderr.read().decode())

    def test_without_qt_translations_it_still_starts(self):
        # Qt's translations folder hidden under an empty one, in a mount namespace of the program's own.
        empty = tempfile.mkdtemp()
        self.addCleanup(os.rmdir, empty)
        qtpaths = shutil.which("qtpaths6") or "/usr/lib/qt6/bin/qtpaths6"
        translations = subprocess.run([qtpaths, "--query", "QT_INSTALL_TRANSLATIONS"], capture_output=True,
                                      text=True, check=True).stdout.strip()
        namespace = ["unshare", "--mount", *([] if os.geteuid() == 0 else ["--map-root-user"])]
        if subprocess.run([*namespace, "true"], capture_output=True).returncode != 0:
            self.skipTest("needs a mount namespace of its own")
        app = Velmora(self.desktop, command=[*namespace, "sh", "-c", 'mount --bind "$1" "$2" && exec "$0"', EXE,
                                             empty, translations])
        self.addCleanup(app.stop)
        app.close_by_window_manager()
        self.assertEqual(app.finish(), 0)

    def test_a_closed_standard_error_with_messages_to_print_does_not_kill_it(self):
        # Qt's plugin loader reports at start-up what it loads, on every Qt release.
        for closed in (False, True):
            with self.subTest(closed=closed):
                read_end, write_end = os.pipe()
                if closed:
                    os.close(read_end)
                app = Velmora(self.desktop, stderr=write_end, QT_DEBUG_PLUGINS="1")
                os.close(write_end)
                self.addCleanup(app.stop)
                app.close_by_window_manager()
                self.assertEqual(app.finish(), 0)
                if not closed:
                    with os.fdopen(read_end, "rb") as warnings:
                        self.assertIn(b"libqxcb.so", warnings.read())

    def test_without_a_standard_error_the_messages_go_nowhere(self):
        # Else the next file the program opens, the X connection, would take its number.
        app = Velmora(self.desktop, wrapper=("bash", "-c", '"$0" 2>&-; exit $?'), QT_DEBUG_PLUGINS="1")
        self.addCleanup(app.stop)
        app.close_by_window_manager()
        self.assertEqual(app.finish(), 0)


if __name__ == "__main__":
    unittest.main()
