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

from desktop import LAUNCHER, WINE, DesktopTestCase, Driver, Velmora, circle_in, near, wait_for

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
        if "error" in row:
            for refused in row["error"]:
                yield row, {"at": refused["at"]}
            continue
        if "accessible" in row:
            for item in row["accessible"]["items"]:
                yield row, {"item": item[0]}
            continue
        if any(kind in row for kind in ("look", "close", "restart", "ticks", "end")):
            yield row, {}
            continue
        if "click" in row:
            for place in row["click"]:
                yield row, {"click": place}
            continue
        for start, key, modifier in itertools.product(row["from"], row["keys"], row.get("with", [""])):
            yield row, {"from": start, "keys": key, "with": modifier}


def each_tick(row):
    """Every tick's circle from the row's list, which goes in even steps between two of its ticks:
    {tick: (left, width, fill)}, in twips."""
    ticks = {}
    for (t0, left0, width0, fill0), (t1, left1, width1, fill1) in zip(row["ticks"], row["ticks"][1:]):
        for t in range(t0, t1 + 1):
            a = (t - t0) / (t1 - t0)
            ticks[t] = (left0 + a * (left1 - left0), width0 + a * (width1 - width0),
                        tuple(round(c0 + a * (c1 - c0)) for c0, c1 in zip(fill0, fill1)))
    return ticks


def ticks_seen(ticks, circle, client_width=461):
    """The ticks whose circle is the one seen, edges within a pixel and a half, its fill to one
    level, its width to two pixels where the window does not cut it off."""
    left, right, fill = circle
    return [t for t, (l, w, f) in ticks.items()
            if abs(l / 15 - left) <= 1.5 and near(fill, f, 1)
            and ((l + w) / 15 >= client_width - 1 or abs((right - left) - w / 15) <= 2)]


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
        # The rows that others lean on: the window at rest, and the run's ticks.
        cls.rest = next(row for row in cls.table["rows"] if row.get("look") == "rest")
        cls.tick_row = next(row for row in cls.table["rows"] if "ticks" in row)
        cls.app = None
        cls.dirty = False
        # The program whose whole run has been watched to its end, and what was seen of it.
        cls.ended = cls.after_end = None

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
            wait_for(lambda: self.circle_left() is not None, what="a run")
        except TimeoutError:
            self.fail("no run started")

    def assert_nothing(self):
        # Long enough for a tick or two, had a run started; the run's circle would show.
        time.sleep(0.3)
        self.assertIsNone(self.circle_left(), "a run started")
        type(self).dirty = False

    def run_case(self, row, case):
        if "error" in row:
            return self.run_error(row, case)
        if "accessible" in row:
            return self.run_accessible(row, case)
        if "end" in row and self.ended is not None and self.ended is self.app:
            return self.run_end(row)
        app = self.fresh()
        # Until the row has shown that it changed nothing but the focus.
        type(self).dirty = True
        if "look" in row:
            getattr(self, "look_" + row["look"])(row, case)
            type(self).dirty = False
            return
        if "ticks" in row:
            return self.run_ticks(row)
        if "end" in row:
            self.whole_run(self.tick_row)
            return self.run_end(row)
        if "restart" in row:
            start = self.table["places"]["Command1"]
            app.click(*start)
            # Forty pixels on: the restarted circle stays left of there for some forty ticks, time
            # enough for a busy machine to see it.
            on_its_way = wait_for(lambda: (self.circle_left() or 0) >= 40 and self.circle_left(), timeout=60,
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

    def circle(self, shot=None):
        return circle_in(shot or self.app.screenshot(), self.app.scale)

    def whole_run(self, row):
        """Start, and the circle read as often as the screen can be until it is gone: each sight of
        it with the ticks it may show."""
        type(self).dirty = True
        ticks = each_tick(row)
        self.app.click(*self.table["places"]["Command1"])
        seen = [wait_for(self.circle, timeout=30, what="a run")]
        # Until the circle goes, or goes back to the left as no tick of a run takes it; only a hang
        # reaches the deadline, a run being 501 ticks of 100 ms.
        deadline = time.monotonic() + 300
        after = seen[-1]
        while after is not None and after[0] >= seen[-1][0] - 6 and time.monotonic() < deadline:
            seen.append(after)
            after = self.circle()
        type(self).ended, type(self).after_end = self.app, after
        return [(circle, ticks_seen(ticks, circle)) for circle in seen]

    def run_ticks(self, row):
        seen = self.whole_run(row)
        wrong = [circle for circle, ticks in seen if not ticks]
        self.assertFalse(wrong, f"{len(wrong)} of {len(seen)} circles (left, right, fill) show no tick of the table, "
                                f"first {wrong[:5]}")
        shown = [max(ticks) for _, ticks in seen]
        self.assertLess(min(shown), 250, "nothing seen of the growing phase")
        self.assertGreater(max(shown), 271, "nothing seen of the shrinking phase")
        # The run goes on to its last ticks: a busy machine may leave a few unseen.
        self.assertGreaterEqual(max(shown), 480, "the circle went before the run's end")

    def run_end(self, row):
        self.assertIsNone(self.after_end, "the circle after the run's end")
        # Start's face as at rest: not under the pointer that pressed it.
        x, y = self.table["places"]["window"]
        self.app.desktop.run("xdotool", "mousemove", "--window", self.app.window, str(int(x * self.app.scale)),
                             str(int(y * self.app.scale)))
        self.app.keys("Tab", "Tab")
        self.look_rest(self.rest, {})
        band = lambda: (lambda shot: [self.app.pixel(x, y, shot) for y in range(0, 140, 2) for x in range(0, 461, 2)])(
            self.app.screenshot())
        still = band()
        # Long enough for a few ticks, had the timer gone on.
        time.sleep(0.5)
        self.assertEqual(band(), still, "the window changed after the run's end")
        # Start after the end plays the run from its start, as the first press does.
        type(self).ended = None
        self.app.click(*self.table["places"]["Command1"])
        circle = wait_for(self.circle, timeout=30, what="a new run")
        ticks = ticks_seen(each_tick(self.tick_row), circle)
        self.assertTrue(ticks and min(ticks) < 50, f"{circle}: not a run's start")
        type(self).dirty = True

    def run_error(self, row, case):
        refused = next(e for e in row["error"] if e["at"] == case["at"])
        driver = Driver(self.desktop, refused["refuse"])
        self.addCleanup(driver.stop)
        if refused.get("start"):
            driver.window = wait_for(lambda: (driver.windows() or [None])[0], what="the window")
            wait_for(lambda: near(driver.pixel(300, 100), (128, 128, 255)), what="the first frame")
            driver.click(*self.table["places"]["Command1"])
        # The error box: a second window of the program, or the only one when load failed.
        expected_windows = 2 if refused.get("start") else 1
        wait_for(lambda: len(driver.windows()) >= expected_windows, timeout=60, what="the error box")
        if refused.get("start"):
            shot = driver.screenshot()
            time.sleep(0.5)
            self.assertEqual(driver.screenshot().pixels, shot.pixels, "the window changed after the error")
        box = next(w for w in reversed(driver.windows()) if w != getattr(driver, "window", None))
        # Return once the box is the active window. Wine may make it so for its own input a moment
        # after the window manager has, and drop a key sent in between: pressed again while the
        # box is there, a few times: a box that takes no Return fails below.
        for _ in range(5):
            self.desktop.run("xdotool", "windowactivate", "--sync", box, check=False)
            self.desktop.run("xdotool", "key", "Return")
            try:
                driver.process.wait(2)
                break
            except subprocess.TimeoutExpired:
                if box not in driver.windows():
                    break
        status = driver.finish()
        lines = driver.process.stderr.read().decode().strip().splitlines()
        errors = [line for line in lines if line.startswith("Velmora:")]
        self.assertEqual(status, row["status"])
        self.assertEqual(len(errors), 1, lines)
        self.assertIn(row["report"].casefold(), errors[0].casefold())

    def run_accessible(self, row, case):
        if not hasattr(type(self), "accessible"):
            type(self).accessible = self.read_windows_tree() if WINE else self.read_linux_tree()
        window, items = self.accessible
        tree = row["accessible"]
        self.assertEqual(window, (tree["name"], tree["description"], row["roles"][DESKTOP][tree["role"]]), "the window")
        name, role, (left, top, right, bottom), word = next(item for item in tree["items"] if item[0] == case["item"])
        found = [item for item in items if item[0] == name]
        self.assertEqual(len(found), 1, f"{name!r} among {items}")
        _, shown_role, (x, y, width, height), description = found[0]
        self.assertIn(word, description)
        roles = row["roles"][DESKTOP][role]
        self.assertIn(shown_role, roles if isinstance(roles, list) else [roles])
        # A child window's object covers its client area: inside its frame, if it has one.
        self.assertTrue(left <= x and top <= y and x + width <= right and y + height <= bottom, (x, y, width, height))
        self.assertGreaterEqual(width * height, 0.85 * (right - left) * (bottom - top), (x, y, width, height))
        # Nothing else shows, named or not: not the strip, not the circle at rest.
        self.assertEqual(sorted(item[0] for item in items), sorted(item[0] for item in tree["items"]))

    def read_windows_tree(self):
        """Through MSAA, by a small client: the window's name, description and role, and each child
        that shows, with its role, place in the client area and description."""
        self.fresh()
        out = self.desktop.run(*LAUNCHER, os.environ["VELMORA_ACCESSIBILITY_CLIENT"], timeout=120)
        origin = self.app.geometry()[:2]
        nodes = []
        for line in out.splitlines():
            role, state, place, name, description = (line.split("\t") + [""] * 5)[:5]
            left, top, width, height = (int(v) for v in place.split(","))
            nodes.append((name, int(role), (left - origin[0], top - origin[1], width, height), int(state, 16),
                          description))
        invisible = 0x8000
        window = (nodes[0][0], nodes[0][4], nodes[0][1])
        return window, [(*node[:3], node[4]) for node in nodes[1:] if not node[3] & invisible]

    def read_linux_tree(self):
        """Through AT-SPI, on the session's accessibility bus: the same, of a program of its own
        started once the bus is there."""
        bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            import pyatspi  # only once the bus is there
            app = Velmora(self.desktop, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            try:
                def find():
                    registry = pyatspi.Registry.getDesktop(0)
                    for i in range(registry.childCount):
                        node = registry.getChildAtIndex(i)
                        if node is not None and node.get_process_id() == app.pid and node.childCount:
                            return node
                    return None
                window = wait_for(find, what="Velmora on the accessibility bus").getChildAtIndex(0)
                origin = app.geometry()[:2]
                items = []
                for i in range(window.childCount):
                    node = window.getChildAtIndex(i)
                    if not node.getState().contains(pyatspi.STATE_SHOWING):
                        continue
                    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    role = next(name for name in dir(pyatspi) if name.startswith("ROLE_")
                                and getattr(pyatspi, name) == node.getRole())
                    items.append((node.name, role, (box.x - origin[0], box.y - origin[1], box.width, box.height),
                                  node.description))
                frame = next(name for name in dir(pyatspi) if name.startswith("ROLE_")
                             and getattr(pyatspi, name) == window.getRole())
                return (window.name, window.description, frame), items
            finally:
                app.stop()
        finally:
            bus.terminate()
            bus.wait()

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
