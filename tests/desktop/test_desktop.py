# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Velmora met as a user meets it: the built program in Xvfb with openbox, real input events."""

import os
import re
import subprocess
import time
import unittest

from desktop import CAPTION, EXE, WINE, DesktopTestCase, Velmora, circle_in, near, wait_for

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

    def assertNoRun(self):
        # Long enough for several ticks, had anything started one.
        time.sleep(0.5)
        shot = self.app.screenshot()
        for x, y in ((20.5, 76.5), (30, 76.5), (45, 76.5)):
            self.assertEqual(self.app.pixel(x, y, shot), BACKGROUND, f"something drawn at {x}, {y}")

    def assertRunStarted(self):
        # The program handles the input a moment after it is sent.
        try:
            circle = wait_for(lambda: circle_in(self.app.screenshot(), self.app.scale), timeout=2, what="the circle")
        except TimeoutError:
            self.fail("no circle after Start")
        left, right, fill = circle
        self.assertLess(left, 10)
        # Blue as Start paints it, or a few ticks on along the ramp.
        self.assertTrue(near(fill, (10, 3, 250), 12), fill)


class Window(OnDesktop):
    def test_caption_and_icon(self):
        self.assertEqual(self.app.prop("_NET_WM_NAME").split("=", 1)[1].strip(), f'"{CAPTION}"')
        self.assertIn("Icon (32 x 32)", self.app.prop("_NET_WM_ICON"))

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

    def test_opens_centred_on_the_screen(self):
        x, y, width, height = self.app.geometry()
        extents = [int(v) for v in re.findall(r"\d+", self.app.prop("_NET_FRAME_EXTENTS"))]
        screen_w, screen_h = self.desktop.size
        frame = max(extents)
        self.assertLessEqual(abs(x + width / 2 - screen_w / 2), frame)
        self.assertLessEqual(abs(y + height / 2 - screen_h / 2), frame)


class Input(OnDesktop):
    def test_space_starts_nothing_while_the_text_has_the_focus(self):
        self.app.keys("space")
        self.assertNoRun()

    def test_tab_from_the_text_reaches_start_and_space_presses_it(self):
        self.app.keys("Tab", "space")
        self.assertRunStarted()

    def test_tab_cycles_text_start_arrow_and_back(self):
        self.app.keys("Tab", "Tab", "space")  # the arrow has the focus
        self.assertNoRun()
        self.app.keys("Tab", "Tab", "space")  # round through the text to Start
        self.assertRunStarted()

    def test_shift_tab_goes_the_other_way(self):
        self.app.keys("shift+Tab", "space")  # the arrow
        self.assertNoRun()
        self.app.keys("shift+Tab", "space")  # Start
        self.assertRunStarted()

    @unittest.skipUnless(WINE, "Qt's push button takes Enter only as a default button")
    def test_tab_from_the_text_reaches_start_and_enter_presses_it(self):
        self.app.keys("Tab", "Return")
        self.assertRunStarted()

    def test_a_mouse_click_on_start_starts_a_run(self):
        self.app.click(40, 20)
        self.assertRunStarted()

    def test_clicks_on_title_arrow_text_and_hidden_circle_start_nothing(self):
        for x, y in ((240, 12), (247, 172), (200, 300), (20, 76)):
            self.app.click(x, y)
        self.assertNoRun()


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
        time.sleep(3)
        left, right, fill = circle_in(self.app.screenshot(), self.app.scale)
        # The centre tells the tick, 14.5 twips a tick; the size and the colour must agree with it.
        centre = (left + right) / 2
        tick = round((centre * 15 - 307.5) / 14.5)
        self.assertTrue(20 <= tick <= 45, f"tick {tick} after 3 s")
        # Partly covered edge pixels count whole: up to a pixel too wide on each side.
        self.assertLessEqual(abs((right - left) - (615 + 3 * tick) / 15), 2.0)
        self.assertTrue(near(fill, ramp(tick), 4), (fill, ramp(tick)))


class ScreenAtScaleTwo(Screen):
    scale_env = {"QT_SCALE_FACTOR": "2"}
    dpi = 192

    def test_the_client_area_doubles(self):
        self.assertEqual(self.app.geometry()[2:], (922, 778))


class WindowAtScaleOneAndAHalf(OnDesktop):
    scale_env = {"QT_SCALE_FACTOR": "1.5"}
    dpi = 144

    def test_the_client_area_keeps_its_proportions(self):
        width, height = self.app.geometry()[2:]
        self.assertLessEqual(abs(width - 461 * 1.5), 1)
        self.assertLessEqual(abs(height - 389 * 1.5), 1)
        self.assertEqual(self.app.pixel(135, 20), TITLE_ORANGE)


class Lifecycle(OnDesktop):
    def test_closing_during_a_run_ends_the_program_at_once(self):
        self.app.click(40, 20)
        self.assertRunStarted()
        time.sleep(1)
        asked = time.monotonic()
        self.app.close_by_window_manager()
        status = self.app.finish()
        elapsed = time.monotonic() - asked
        self.assertEqual(status, 0)
        print(f"closed in {elapsed * 1000:.0f} ms")
        self.assertLess(elapsed, 0.5)


@unittest.skipIf(WINE, "a Windows program always has its desktop")
class NoDisplay(unittest.TestCase):
    def test_one_clear_line_and_status_one(self):
        for display in (None, ":98"):
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
            if display:
                env["DISPLAY"] = display
            result = subprocess.run([EXE], env=env, capture_output=True, timeout=20)
            lines = result.stderr.decode().strip().splitlines()
            self.assertEqual(result.returncode, 1, lines)
            self.assertEqual(len(lines), 1, lines)
            self.assertIn("дисплей", lines[0])


if __name__ == "__main__":
    unittest.main()
