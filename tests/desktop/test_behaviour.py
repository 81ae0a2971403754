# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The behaviour table, tests/behaviour/behaviours.json, against the program on this desktop: X11
with openbox, or Wine on it, with real input. One program serves the rows until one starts a run."""

import itertools
import json
import os
import re
import subprocess
import time
import unittest

from desktop import WINE, DesktopTestCase, Velmora, circle_in, wait_for

TABLE = os.path.join(os.path.dirname(__file__), "..", "behaviour", "behaviours.json")
ICON_FILE = os.path.join(os.path.dirname(__file__), "..", "..", "app", "content", "velmora.ico")
DESKTOP = "windows" if WINE else "linux"
KEYS = {"Enter": "Return", "KeypadEnter": "KP_Enter", "Space": "space", "Tab": "Tab"}
MODIFIERS = {"": "", "Shift": "shift+", "Ctrl": "ctrl+", "Alt": "alt+"}


def cases(table):
    """Each row's combinations: name, the focus first, the action, what must follow."""
    for row in table["rows"]:
        if row.get("look") == "icon":
            for size in row["sizes"]:
                yield row, {"size": size}
            continue
        if row.get("look") == "focus":
            for control in row["controls"]:
                yield row, {"control": control}
            continue
        if "look" in row or "close" in row or "restart" in row:
            yield row, {}
            continue
        if "click" in row:
            for place in row["click"]:
                yield row, {"click": place}
            continue
        for start, key, modifier in itertools.product(row["from"], row["keys"], row.get("with", [""])):
            yield row, {"from": start, "keys": key, "with": modifier}


def cannot(row, case):
    """Why this desktop does not run the case, or None."""
    entry = row.get("cannot", {}).get(DESKTOP)
    if entry and "when" not in entry:
        return entry["why"]
    if entry and all(case.get(k) == v for k, v in entry.get("when", {}).items()):
        return entry["why"]
    return None


class Behaviour(DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        with open(TABLE, encoding="utf-8") as source:
            cls.table = json.load(source)
        cls.order = cls.table["focusOrder"]
        cls.app = None
        cls.dirty = False

    @classmethod
    def tearDownClass(cls):
        if cls.app:
            cls.app.stop()
        super().tearDownClass()

    def fresh(self):
        """The program as it opens, started anew only after a row changed more than the focus."""
        if self.app is None or self.dirty:
            if self.app:
                self.app.stop()
            type(self).app = Velmora(self.desktop)
        type(self).dirty = False
        return self.app

    def circle_left(self):
        circle = circle_in(self.app.screenshot(), self.app.scale)
        return None if circle is None else circle[0]

    def focus_on(self, name):
        # A click on the text box gives it the focus, as the window opens with it there.
        place = self.table["places"]["Text1"]
        self.app.click(*place)
        self.app.keys(*["Tab"] * self.order.index(name))

    def assert_focus(self, name):
        """Space presses Start only where the focus is: from the control named, as many Tabs as
        bring it to Start, and a run starts; one Tab fewer, and none would."""
        steps = (self.order.index("Command1") - self.order.index(name)) % len(self.order)
        self.app.keys(*["Tab"] * steps, "space")
        self.assert_run()

    def assert_run(self):
        type(self).dirty = True
        try:
            wait_for(lambda: self.circle_left() is not None, timeout=10, what="a run")
        except TimeoutError:
            self.fail("no run started")

    def assert_nothing(self):
        # Long enough for a tick or two, had a run started; the run's circle would show.
        time.sleep(0.3)
        self.assertIsNone(self.circle_left(), "a run started")
        type(self).dirty = False

    def run_case(self, row, case):
        app = self.fresh()
        # Until the row has shown that it changed nothing but the focus.
        type(self).dirty = True
        if "look" in row:
            getattr(self, "look_" + row["look"])(row, case)
            type(self).dirty = False
            return
        if "restart" in row:
            start = self.table["places"]["Command1"]
            app.click(*start)
            on_its_way = wait_for(lambda: (self.circle_left() or 0) >= 12 and self.circle_left(), timeout=30,
                                  what="the circle on its way")
            app.click(*start)
            # A restart keeps the circle's grown width; its left edge tells that it went back.
            wait_for(lambda: (self.circle_left() or 0) < on_its_way - 6, timeout=30, what="the restart")
            type(self).dirty = True
            return
        if "close" in row:
            app.click(*self.table["places"]["Command1"])
            self.assert_run()
            app.close_by_window_manager()
            self.assertEqual(app.finish(), 0)
            return
        then = row["then"]
        if "click" in case:
            app.click(*self.table["places"][case["click"]])
        else:
            self.focus_on(case["from"])
            key = MODIFIERS[case["with"]] + KEYS[case["keys"]]
            if row.get("held"):
                self.run_held(key)
                return
            app.keys(key)
        if then == "run":
            self.assert_run()
        elif then == "nothing":
            self.assert_nothing()
        else:
            step = {"next": 1, "previous": -1}[then["focus"]]
            self.assert_focus(self.order[(self.order.index(case["from"]) + step) % len(self.order)])

    def run_held(self, key):
        # The key down for a while, its repeats coming: the circle, once shown, only moves on.
        self.app.desktop.run("xdotool", "keydown", key)
        try:
            self.assert_run()
            lefts = [self.circle_left() for _ in range(8)]
        finally:
            self.app.desktop.run("xdotool", "keyup", key)
        self.assertEqual(lefts, sorted(lefts), "a repeat restarted the run")

    def look_rest(self, row, case):
        shot = self.app.screenshot()
        for x, y, colour in row["pixels"]:
            self.assertEqual(self.app.pixel(x, y, shot), tuple(colour), f"at {x}, {y}")

    def look_caption(self, row, case):
        shot = self.app.screenshot()
        left, top, right, bottom = row["box"]
        colour = tuple(row["colour"])
        around = [(x, y) for y in range(max(0, top - 3), bottom + 3) for x in range(left - 3, right + 3)]
        filled = [(x, y) for x, y in around if shot.at(x, y) == colour]
        self.assertEqual((min(x for x, _ in filled), min(y for _, y in filled), max(x for x, _ in filled) + 1,
                          max(y for _, y in filled) + 1), (left, top, right, bottom), "the label's box")
        ink = [x for x, y in around if left <= x < right and top <= y < bottom and sum(shot.at(x, y)) < 384]
        self.assertTrue(ink, "no caption")
        self.assertEqual([min(ink) - left, right - 1 - max(ink)], row["margins"][DESKTOP], "the caption's margins")

    def window_icons(self):
        out = self.desktop.run("xprop", "-notype", "-id", self.app.window, "32c", "_NET_WM_ICON")
        values = [int(v) & 0xFFFFFFFF for v in re.findall(r"-?\d+", out.partition("=")[2])]
        icons = {}
        while values:
            width, height = values[0], values[1]
            icons[width] = values[2:2 + width * height]
            values = values[2 + width * height:]
        return icons

    def look_icon(self, row, case):
        size = case["size"]
        icons = self.window_icons()
        self.assertIn(size, icons, f"the window's icons are {sorted(icons)} px")
        pixels = icons[size]
        self.assertTrue(any(p >> 24 == 255 for p in pixels), "a blank icon")
        if size == 32:
            data = subprocess.run(["convert", ICON_FILE + "[0]", "-depth", "8", "rgba:-"], capture_output=True,
                                  check=True).stdout
            for i, argb in enumerate(pixels):
                r, g, b, a = data[4 * i:4 * i + 4]
                # A pixel that shows nothing may carry any colour.
                expected = (a << 24 | r << 16 | g << 8 | b) if a else 0
                self.assertEqual(argb if a else argb >> 24 << 24, expected, f"pixel {i % 32}, {i // 32}")

    def look_focus(self, row, case):
        name = case["control"]
        left, top, right, bottom = self.table["boxes"][name]
        region = lambda shot: [shot.at(x * self.app.scale, y * self.app.scale)
                               for y in range(max(0, top - 2), bottom + 2) for x in range(max(0, left - 2), right + 2)]
        other = self.order[(self.order.index(name) + 1) % len(self.order)]
        self.focus_on(other)
        time.sleep(0.3)
        without = region(self.app.screenshot())
        self.focus_on(name)
        try:
            wait_for(lambda: region(self.app.screenshot()) != without, timeout=30, what="the focus shown")
        except TimeoutError:
            self.fail(f"{name} looks the same with the focus and without")

    def test_every_row(self):
        for row, case in cases(self.table):
            label = ", ".join(f"{k} {v}" for k, v in case.items() if v)
            with self.subTest(f"{row['name']}: {label}"):
                why = cannot(row, case)
                if why:
                    self.skipTest(why)
                self.run_case(row, case)


if __name__ == "__main__":
    unittest.main()
