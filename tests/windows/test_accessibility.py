# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a Windows screen reader reads of the window through MSAA, which UI Automation also
bridges: a small client under Wine reads the window's accessible object and its children."""

import os
import pathlib
import subprocess
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "desktop"))
from desktop import CAPTION, LAUNCHER, Desktop, Velmora  # noqa: E402

CLIENT = os.environ["VELMORA_ACCESSIBILITY_CLIENT"]
ROLE_GRAPHIC, ROLE_STATIC_TEXT, ROLE_TEXT, ROLE_PUSH_BUTTON, ROLE_CLIENT = 0x28, 0x29, 0x2A, 0x2B, 0x0A
INVISIBLE = 0x8000


class ScreenReader(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()
        cls.app = Velmora(cls.desktop)
        result = subprocess.run([*LAUNCHER, CLIENT], env=cls.desktop.env, capture_output=True, timeout=120)
        cls.output = result.stdout.decode("utf-8", errors="replace")
        cls.status, cls.errors = result.returncode, result.stderr.decode(errors="replace")
        origin = cls.app.geometry()[:2]
        cls.nodes = []
        for line in cls.output.splitlines():
            role, state, place, name, description = (line.split("\t") + ["", "", "", "", ""])[:5]
            left, top, width, height = (int(v) for v in place.split(","))
            cls.nodes.append({"role": int(role), "state": int(state, 16), "name": name, "description": description,
                              "place": (left - origin[0], top - origin[1], width, height)})

    @classmethod
    def tearDownClass(cls):
        cls.app.stop()
        cls.desktop.close()

    def node(self, name):
        found = [node for node in self.nodes[1:] if node["name"] == name]
        self.assertEqual(len(found), 1, f"{name!r} among {self.output}")
        return found[0]

    def test_the_window_is_named_by_its_caption_and_described(self):
        self.assertEqual(self.status, 0, self.errors)
        window = self.nodes[0]
        self.assertEqual(window["role"], ROLE_CLIENT)
        self.assertEqual(window["name"], CAPTION)
        self.assertEqual(window["description"], "Velmora: анимация на ефекта на Доплер")

    def test_each_child_has_its_name_role_and_place(self):
        # name, role, place in the client area (pixels at 96 dpi)
        for name, role, place in (("Velmora", ROLE_STATIC_TEXT, (128, 0, 225, 25)),
                                  ("Наблюдател", ROLE_GRAPHIC, (224, 144, 47, 56)),
                                  ("Старт", ROLE_PUSH_BUTTON, (0, 8, 81, 25)),
                                  ("Обяснение", ROLE_TEXT, (8, 200, 441, 185))):
            with self.subTest(name=name):
                node = self.node(name)
                self.assertEqual(node["role"], role)
                # A child window's object covers its client area: inside its frame, if it has one.
                left, top, width, height = node["place"]
                self.assertTrue(place[0] <= left and place[1] <= top and left + width <= place[0] + place[2]
                                and top + height <= place[1] + place[3], (node["place"], place))
                self.assertGreaterEqual(width * height, 0.85 * place[2] * place[3], (node["place"], place))
                self.assertFalse(node["state"] & INVISIBLE)

    def test_the_picture_and_the_text_box_carry_their_descriptions(self):
        self.assertIn("наблюдателят", self.node("Наблюдател")["description"])
        self.assertIn("Доплер", self.node("Обяснение")["description"])

    def test_the_strip_with_nothing_to_say_is_not_read(self):
        self.assertEqual([node for node in self.nodes[1:] if node["role"] == ROLE_STATIC_TEXT],
                         [self.node("Velmora")], self.output)


if __name__ == "__main__":
    unittest.main()
