# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Velmora in a hostile or careless world: refused operations on the real window, missing fonts,
large scales, closing at any moment, frantic clicking, and a watch on what it opens."""

import os
import random
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from desktop import DRIVER, EXE, WINE, Desktop, DesktopTestCase, Velmora, circle_in, near, wait_for

PLANTED = os.environ.get("VELMORA_PLANTED_PLUGIN", "")
BACKGROUND = (128, 128, 255)
# LeakSanitizer cannot run under ptrace.
UNDER_PTRACE = {"ASAN_OPTIONS": "detect_leaks=0"}


def qt_path(name):
    """One of the installed Qt's folders, as qtpaths tells it."""
    qtpaths = shutil.which("qtpaths6") or "/usr/lib/qt6/bin/qtpaths6"
    return subprocess.run([qtpaths, "--query", name], capture_output=True, text=True, check=True).stdout.strip()


@unittest.skipIf(WINE, "Wine substitutes fonts by its own registry, not fontconfig's list")
class Fonts(unittest.TestCase):
    def test_without_any_font_it_says_so_in_one_line_and_ends_with_status_one(self):
        scratch = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, scratch)
        config = os.path.join(scratch, "fonts.conf")
        with open(config, "w") as out:
            out.write(f"""<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>{scratch}/cache</cachedir></fontconfig>""")
        env = {"FONTCONFIG_FILE": config}
        self.assertEqual(subprocess.run(["fc-list"], env=dict(os.environ, **env), capture_output=True,
                                        text=True).stdout, "")
        desktop = Desktop(extra_env=env)
        self.addCleanup(desktop.close)
        result = subprocess.run([EXE], env=desktop.env, capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stderr, "Velmora: няма нито един шрифт на кирилица, с който да се покажат текстовете\n")

    def test_without_times_new_roman_or_liberation_the_text_still_shows(self):
        scratch = tempfile.mkdtemp()
        config = os.path.join(scratch, "fonts.conf")
        with open(config, "w") as out:
            out.write(f"""<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>{scratch}/cache</cachedir></fontconfig>""")
        families = subprocess.run(["fc-list", ":", "family"], env=dict(os.environ, FONTCONFIG_FILE=config),
                                  capture_output=True, text=True).stdout
        self.assertNotIn("Liberation", families)
        self.assertIn("DejaVu", families)
        desktop = Desktop(extra_env={"FONTCONFIG_FILE": config})
        self.addCleanup(desktop.close)
        app = Velmora(desktop)
        self.addCleanup(app.stop)
        shot = app.screenshot()
        # Ink in the first lines of the text box, and in the title's caption.
        dark = [(x, y) for y in range(205, 240) for x in range(12, 440) if sum(shot.at(x, y)) < 200]
        self.assertGreater(len(dark), 200)
        self.assertTrue(any(sum(shot.at(x, y)) < 300 for y in range(2, 22) for x in range(200, 280)))


@unittest.skipIf(WINE, "a Windows program takes its scale from the screen's dpi: the scale suites of test_desktop")
class Scales(unittest.TestCase):
    def test_scales_from_one_to_three_show_the_window_scaled(self):
        desktop = Desktop(2000, 1600)
        self.addCleanup(desktop.close)
        for scale in ("1", "1.25", "1.5", "2", "2.5", "3"):
            app = Velmora(desktop, QT_SCALE_FACTOR=scale)
            try:
                width, height = app.geometry()[2:]
                self.assertLessEqual(abs(width - 461 * float(scale)), 1, scale)
                self.assertLessEqual(abs(height - 389 * float(scale)), 1, scale)
                self.assertTrue(near(app.pixel(10, 14), (128, 255, 128)), scale)
            finally:
                app.stop()


@unittest.skipIf(WINE, "fifty starts under Wine take minutes; closing during a run is a row of the behaviour table")
class CarelessHands(DesktopTestCase):
    def test_closing_at_a_random_moment_of_a_run_fifty_times(self):
        chance = random.Random(1147)
        for attempt in range(50):
            app = Velmora(self.desktop)
            try:
                app.click(40, 20)
                time.sleep(chance.uniform(0.0, 1.5))
                app.close_by_window_manager()
                # How soon it ends is the benchmarks' figure; here that it ends, and well.
                self.assertEqual(app.finish(30), 0, f"attempt {attempt}")
            finally:
                app.stop()

    def test_a_thousand_quick_clicks_on_start_restart_the_run_and_the_last_one_counts(self):
        app = Velmora(self.desktop)
        self.addCleanup(app.stop)
        self.desktop.run("xdotool", "mousemove", "--window", app.window, "40", "20", "click", "--repeat", "999",
                         "--delay", "2", "1", timeout=120)
        # A restart keeps the circle's grown width, so its place tells no tick count; but only a
        # restart moves it back to the left. Once the clicks so far are handled and the circle is
        # well on its way, the last click must bring it back: forty pixels on, so that the circle
        # stays left of there for some forty ticks after the restart, time enough for a busy
        # machine to see it (a dozen left it eight ticks, which a slow screenshot missed).
        left_edge = lambda: (circle_in(app.screenshot(), 1.0) or (0,))[0]
        on_its_way = wait_for(lambda: left_edge() >= 40 and left_edge(), timeout=60, what="the circle on its way")
        self.desktop.run("xdotool", "click", "1", timeout=120)
        wait_for(lambda: left_edge() < on_its_way - 6, timeout=30, what="the last click's restart")
        self.assertIsNone(app.process.poll())
        self.assertIsNotNone(circle_in(app.screenshot(), 1.0), "the run goes on")


@unittest.skipIf(WINE, "Qt's plugins are Linux's")
class PlantedPlugin(DesktopTestCase):
    """A copy of the program in a folder the user can write to, an input method plugin planted
    beside it, and QT_IM_MODULE naming that input method."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        os.makedirs(os.path.join(self.folder, "platforminputcontexts"))
        shutil.copy(PLANTED, os.path.join(self.folder, "platforminputcontexts"))
        self.marker = os.path.join(self.folder, "the planted plugin ran")
        self.env = {"QT_IM_MODULE": "planted", "VELMORA_PLANTED_MARKER": self.marker}

    def copy(self, program):
        shutil.copy(program, self.folder)
        return os.path.join(self.folder, os.path.basename(program))

    def test_a_qt_program_without_the_restriction_runs_it(self):
        # The control: the test build, which leaves Qt's search as it is, plays a run and ends.
        result = subprocess.run([self.copy(DRIVER), "runs", "1"], env=dict(self.desktop.env, **self.env),
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.exists(self.marker))

    def test_the_program_loads_no_plugin_from_its_own_folder(self):
        app = Velmora(self.desktop, executable=self.copy(EXE), **self.env)
        self.addCleanup(app.stop)
        app.close_by_window_manager()
        self.assertEqual(app.finish(), 0)
        self.assertFalse(os.path.exists(self.marker))

    def test_a_qt_conf_beside_the_program_moves_none_of_qts_folders(self):
        # The planted folder has Qt's own platform plugins, so the window shows either way, and the
        # planted input method beside them.
        planted = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, planted)
        os.symlink(os.path.join(qt_path("QT_INSTALL_PLUGINS"), "platforms"), os.path.join(planted, "platforms"))
        os.rename(os.path.join(self.folder, "platforminputcontexts"), os.path.join(planted, "platforminputcontexts"))
        program = self.copy(EXE)
        with open(os.path.join(self.folder, "qt.conf"), "w") as conf:
            conf.write(f"[Paths]\nPlugins={planted}\n")
        app = Velmora(self.desktop, executable=program, **self.env)
        self.addCleanup(app.stop)
        app.close_by_window_manager()
        self.assertEqual(app.finish(), 0)
        self.assertFalse(os.path.exists(self.marker))


@unittest.skipIf(WINE, "Wine writes its prefix and talks to its wineserver by design")
class NothingWritten(unittest.TestCase):
    def test_opens_nothing_for_writing_and_connects_only_to_the_display(self):
        desktop = Desktop(extra_env=UNDER_PTRACE)
        self.addCleanup(desktop.close)
        scratch = tempfile.mkdtemp()
        runtime_dir = os.path.join(scratch, "runtime")
        os.mkdir(runtime_dir, 0o700)
        trace = os.path.join(scratch, "trace")
        desktop.env["XDG_RUNTIME_DIR"] = runtime_dir
        before = set(os.listdir(runtime_dir))
        calls = "trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,connect"
        app = Velmora(desktop, wrapper=("strace", "-f", "-qq", "-o", trace, "-e", calls))
        self.addCleanup(app.stop)
        app.click(40, 20)
        time.sleep(2)
        app.close_by_window_manager()
        self.assertEqual(app.finish(10), 0)
        with open(trace) as log:
            calls = log.read().splitlines()
        writes = [c for c in calls if re.search(r"open(at)?\(.*(O_WRONLY|O_RDWR|O_CREAT)", c) and "ENOENT" not in c]
        writes = [c for c in writes if not re.search(r'"/dev/(null|shm/|dri/)', c)]
        self.assertEqual(writes, [])
        changes = [c for c in calls if re.match(r"\d+\s+(creat|mkdir|mkdirat|rename|renameat2?|unlink|unlinkat)\(", c)
                   and "= -1" not in c]
        self.assertEqual(changes, [])
        # The display, and the desktop's session bus (run under dbus-run-session) for accessibility.
        allowed = [f"X11-unix/X{desktop.env['DISPLAY'].lstrip(':')}"]
        bus = os.environ.get("DBUS_SESSION_BUS_ADDRESS", "")
        allowed += re.findall(r"(?:path|abstract)=([^,;]+)", bus)
        allowed.append("/at-spi/bus")
        connects = [c for c in calls if re.match(r"\d+\s+connect\(", c) and "= -1" not in c]
        self.assertTrue(connects, "not even the display")
        for call in connects:
            self.assertTrue(any(a in call for a in allowed) or "AF_NETLINK" in call, call)
        self.assertEqual(set(os.listdir(runtime_dir)), before)


@unittest.skipIf(WINE, "a session bus is Linux's")
class NoSessionBus(unittest.TestCase):
    def test_without_a_session_bus_starts_no_program_and_writes_nothing_home(self):
        # dbus-launch is what libdbus would run to start a bus of its own.
        self.assertIsNotNone(shutil.which("dbus-launch"), "dbus-x11, from the tests list of scripts/setup.sh")
        scratch = tempfile.mkdtemp()
        home, runtime_dir = os.path.join(scratch, "home"), os.path.join(scratch, "runtime")
        os.mkdir(home)
        os.mkdir(runtime_dir, 0o700)
        desktop = Desktop(extra_env=UNDER_PTRACE)
        self.addCleanup(desktop.close)
        desktop.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        trace = os.path.join(scratch, "trace")
        # A home and a runtime folder of the program's own, with no bus socket in the latter.
        app = Velmora(desktop, wrapper=("strace", "-f", "-qq", "-o", trace, "-e", "trace=execve"), HOME=home,
                      XDG_RUNTIME_DIR=runtime_dir)
        self.addCleanup(app.stop)
        app.click(40, 20)
        time.sleep(1)
        app.close_by_window_manager()
        status = app.finish(10)
        with open(trace) as log:
            started = [line for line in log.read().splitlines() if re.match(r"\d+\s+execve\(", line)]
        self.assertEqual(len(started), 1, started)
        self.assertIn(os.path.basename(EXE), started[0])
        created = [os.path.join(folder, name) for folder, folders, files in os.walk(home) for name in folders + files]
        self.assertEqual(created, [])
        self.assertEqual(status, 0)


if __name__ == "__main__":
    unittest.main()
