# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a screen reader does through AT-SPI beyond the accessible tree, which is a row of the
behaviour table: reads the text box's text and presses Start. Runs inside a D-Bus session of its
own (dbus-run-session), where it starts the accessibility bus before the program."""

import os
import subprocess
import time
import unittest

from desktop import WINE, Desktop, Velmora, circle_in, wait_for

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


@unittest.skipIf(WINE, "AT-SPI is Linux's; what MSAA gives a screen reader is the behaviour table's accessible tree")
class ScreenReader(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.bus = subprocess.Popen([LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        cls.desktop = cls.app = None
        try:
            import pyatspi  # only once the bus is there
            cls.pyatspi = pyatspi
            cls.desktop = Desktop()
            cls.app = Velmora(cls.desktop, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            cls.root = wait_for(cls.find_application, what="Velmora on the accessibility bus")
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        if cls.app:
            cls.app.stop()
        if cls.desktop:
            cls.desktop.close()
        cls.bus.terminate()
        cls.bus.wait()

    @classmethod
    def find_application(cls):
        registry = cls.pyatspi.Registry.getDesktop(0)
        for i in range(registry.childCount):
            application = registry.getChildAtIndex(i)
            if application is not None and application.name == "Velmora" and application.childCount:
                return application
        return None

    def window(self):
        return self.root.getChildAtIndex(0)

    def child(self, name):
        window = self.window()
        for i in range(window.childCount):
            node = window.getChildAtIndex(i)
            if node.name == name:
                return node
        self.fail(f"no accessible child named {name!r}")

    def test_the_text_box_gives_its_text(self):
        content = self.child("Обяснение").queryText()
        self.assertTrue(content.getText(0, 23).startswith("Група американски учени"))

    def test_the_start_buttons_action_starts_a_run(self):
        button = self.child("Старт")
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press"))
        wait_for(lambda: circle_in(self.app.screenshot(), self.app.scale), timeout=30, what="the circle")


if __name__ == "__main__":
    unittest.main()
