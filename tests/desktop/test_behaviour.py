# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The behaviour table, tests/behaviour/behaviours.json, against the program on this desktop: X11
with openbox, or Wine on it, with real input. One program serves the rows until one starts a run."""

import itertools
import json
import os
import time
import unittest

from desktop import WINE, DesktopTestCase, Velmora, circle_in, wait_for

TABLE = os.path.join(os.path.dirname(__file__), "..", "behaviour", "behaviours.json")
DESKTOP = "windows" if WINE else "linux"
KEYS = {"Enter": "Return", "KeypadEnter": "KP_Enter", "Space": "space", "Tab": "Tab"}
MODIFIERS = {"": "", "Shift": "shift+", "Ctrl": "ctrl+", "Alt": "alt+"}


def cases(table):
    """Each row's combinations: name, the focus first, the action, what must follow."""
    for row in table["rows"]:
        if "click" in row:
            for place in row["click"]:
                yield row, {"click": place}
            continue
        for start, key, modifier in itertools.product(row["from"], row["keys"], row.get("with", [""])):
            yield row, {"from": start, "keys": key, "with": modifier}


def cannot(row, case):
    """Why this desktop does not run the case, or None."""
    entry = row.get("cannot", {}).get(DESKTOP)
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
        wait_for(lambda: self.circle_left() is not None, timeout=10, what="a run")

    def assert_nothing(self):
        # Long enough for a tick or two, had a run started; the run's circle would show.
        time.sleep(0.3)
        self.assertIsNone(self.circle_left(), "a run started")
        type(self).dirty = False

    def run_case(self, row, case):
        app = self.fresh()
        # Until the row has shown that it changed nothing but the focus.
        type(self).dirty = True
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
