# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A real X server with a window manager, and the real Velmora program in it, driven by real
input events and watched from outside. Each Desktop owns its X server and its processes."""

import os
import re
import select
import shlex
import shutil
import subprocess
import tempfile
import time
import unittest

EXE = os.environ.get("VELMORA_EXE", "velmora")
# The test build of the program, which can refuse a chosen control operation.
DRIVER = os.environ.get("VELMORA_DRIVER", "window_driver")
# What runs the program: nothing for the Linux build; "wine" for velmora.exe.
LAUNCHER = shlex.split(os.environ.get("VELMORA_LAUNCHER", ""))
WINE = bool(LAUNCHER) and os.path.basename(LAUNCHER[0]).startswith("wine")
# The 32-bit Windows program goes through the suites that see it start, take input and draw; the
# 64-bit one through all of them.
WINE32 = WINE and os.environ.get("WINEARCH") == "win32"
sixty_four_bit_only = unittest.skipIf(WINE32, "the 64-bit program goes through this suite for both")
CAPTION = "www.velmora.example  Физика и астрономия"


def wait_for(predicate, timeout=30.0, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out waiting for {what}")
        time.sleep(interval)


class Image:
    """An RGB picture read from a binary PPM."""

    def __init__(self, data):
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        assert fields[0] == b"P6" and fields[3] == b"255", fields
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:]

    def at(self, x, y):
        x, y = int(x), int(y)
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])


def near(colour, expected, tolerance=0):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


class Desktop:
    def __init__(self, width=1280, height=1024, extra_env=None, window_manager=True, dpi=96):
        """dpi: the screen's dots per inch under Wine, in a Wine prefix of the desktop's own."""
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.wm = None
        self.wine_prefix = None
        try:
            self._start(read_end, width, height, extra_env, window_manager, dpi)
        except BaseException:
            # What a failed set-up started ends with it.
            self.close()
            raise

    def _start(self, read_end, width, height, extra_env, window_manager, dpi):
        number = b""
        deadline = time.monotonic() + 15
        try:
            while not number.endswith(b"\n"):
                ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
                if not ready:
                    raise RuntimeError("Xvfb did not start")
                number += os.read(read_end, 16)
        finally:
            os.close(read_end)
        self.size = (width, height)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "WAYLAND_DISPLAY")}
        self.env["DISPLAY"] = ":" + number.decode().strip()
        self.env.update(extra_env or {})
        self.dpi = dpi
        if window_manager:
            self._start_window_manager()
        if WINE:
            self._make_wine_prefix(dpi)

    def _start_window_manager(self):
        # Seen on a busy machine: openbox neither owning the screen within the wait nor saying why.
        # It is given one more start; what it said goes into the failure.
        for attempt in (1, 2):
            log = tempfile.TemporaryFile()
            self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=log, stderr=subprocess.STDOUT)
            announced = lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False)
            try:
                wait_for(lambda: announced() or self.wm.poll() is not None, what="the window manager")
            except TimeoutError:
                pass
            if self.wm.poll() is None and announced():
                log.close()
                return
            if self.wm.poll() is None:
                self.wm.kill()
            self.wm.wait()
            log.seek(0)
            said = log.read().decode(errors="replace").strip()
            log.close()
            if attempt == 2:
                raise RuntimeError(f"openbox did not own the screen (status {self.wm.returncode}): {said}")

    def _make_wine_prefix(self, dpi):
        # A first start of Wine sets the prefix up, which takes a while: once per desktop.
        self.wine_prefix = tempfile.mkdtemp(prefix="velmora-wine-")
        self.env.update(WINEPREFIX=os.path.join(self.wine_prefix, "prefix"), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.run(*LAUNCHER, "wineboot", "--init", timeout=300)
        if dpi != 96:
            self.run(*LAUNCHER, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                     "/d", str(dpi), "/f")

    def work_area(self):
        """The first desktop's work area: left, top, width, height."""
        # The window manager sets it a moment after it announces itself.
        values = wait_for(lambda: re.findall(r"\d+", self.run("xprop", "-root", "_NET_WORKAREA", check=False)
                                             .partition("=")[2]), what="the work area")
        return tuple(int(v) for v in values[:4])

    def run(self, *args, check=True, timeout=20):
        result = subprocess.run(args, env=self.env, capture_output=True, timeout=timeout)
        if check and result.returncode != 0:
            raise RuntimeError(f"{args} failed: {result.stderr.decode(errors='replace')}")
        return result.stdout.decode(errors="replace")

    def close(self):
        if self.wine_prefix:
            subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=30)
            shutil.rmtree(self.wine_prefix, ignore_errors=True)
        for process in (self.wm, self.xvfb):
            if process is None:
                continue
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class Velmora:
    """The program on a desktop, found by its caption once its window is mapped and painted."""

    def __init__(self, desktop, wrapper=(), command=None, stderr=subprocess.PIPE, painted=True, executable=None,
                 **env):
        """wrapper: a command that runs the program as its child, such as strace. command: the whole
        command line in place of the program's, one that ends by executing it in its own process.
        painted: wait for the first frame, which needs the whole window on the screen."""
        self.desktop = desktop
        self.process = subprocess.Popen(command or [*wrapper, *LAUNCHER, executable or EXE],
                                        env=dict(desktop.env, **env), stdout=subprocess.PIPE, stderr=stderr)
        self.pid = self.process.pid
        try:
            self._wait_until_shown(wrapper, env, painted)
        except BaseException:
            self.stop()
            raise

    def _wait_until_shown(self, wrapper, env, painted):
        desktop = self.desktop
        if wrapper:
            self.pid = int(wait_for(lambda: subprocess.run(["pgrep", "-P", str(self.process.pid)], capture_output=True,
                                                           text=True).stdout.split(), what="the program")[0])
        # Only a hang reaches this; a program under strace has been seen to stall past 30 s once.
        self.window = wait_for(self._find, timeout=120, what="the Velmora window")
        wait_for(lambda: "IsViewable" in desktop.run("xwininfo", "-id", self.window), what="the window to map")
        self.scale = desktop.dpi / 96 if WINE else float(env.get("QT_SCALE_FACTOR", "1"))
        if painted:
            wait_for(lambda: near(self.screenshot().at(300 * self.scale, 100 * self.scale), (128, 128, 255)),
                     what="the first frame")

    def _find(self):
        out = self.desktop.run("xdotool", "search", "--onlyvisible", "--pid", str(self.pid), check=False)
        for window in out.split():
            if self.desktop.run("xprop", "-id", window, "_NET_WM_NAME", check=False).strip().endswith(f'"{CAPTION}"'):
                return window
        return None

    def prop(self, name):
        return self.desktop.run("xprop", "-id", self.window, name)

    def geometry(self):
        info = {}
        for line in self.desktop.run("xwininfo", "-id", self.window).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]), int(info["Width"]),
                int(info["Height"]))

    def frame(self):
        """The outer frame, title bar included, from the window manager's extents: left, top, width, height."""
        x, y, width, height = self.geometry()
        left, right, top, bottom = (int(v) for v in re.findall(r"\d+", self.prop("_NET_FRAME_EXTENTS")))
        return x - left, y - top, width + left + right, height + top + bottom

    def screenshot(self):
        return Image(subprocess.run(["import", "-window", self.window, "-depth", "8", "ppm:-"], env=self.desktop.env,
                                    capture_output=True, check=True, timeout=20).stdout)

    def pixel(self, x, y, shot=None):
        """A pixel at device-independent coordinates of the client area."""
        return (shot or self.screenshot()).at(x * self.scale, y * self.scale)

    def click(self, x, y, button=1):
        self.desktop.run("xdotool", "mousemove", "--window", self.window, str(int(x * self.scale)),
                         str(int(y * self.scale)), "click", str(button))

    def keys(self, *keys):
        self.desktop.run("xdotool", "windowactivate", "--sync", self.window, check=False)
        for key in keys:
            self.desktop.run("xdotool", "key", "--clearmodifiers", key)

    def close_by_window_manager(self):
        self.desktop.run("wmctrl", "-i", "-c", self.window)

    def finish(self, timeout=30):
        """The exit status; a program still there after the timeout, which no load explains, is
        killed."""
        try:
            self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        return self.process.returncode

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.process.stdout.close()
        if self.process.stderr:
            self.process.stderr.close()


class Driver(Velmora):
    """The test build, with its k-th control operation refused: its windows are found by its process."""

    def __init__(self, desktop, k):
        self.desktop = desktop
        self.scale = 1.0
        self.process = subprocess.Popen([*LAUNCHER, DRIVER, "fail-at", str(k)], env=desktop.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def windows(self):
        out = self.desktop.run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid), check=False)
        return out.split()


def circle_in(image, scale, background=(128, 128, 255)):
    """The leftmost and rightmost pixel of the circle on its centre row, and its fill, or None."""
    y = int(76.5 * scale)
    xs = [x for x in range(image.width) if not near(image.at(x, y), background, 30)]
    if not xs:
        return None
    left, right = xs[0] / scale, (xs[-1] + 1) / scale
    return left, right, image.at(int((xs[0] + xs[-1]) / 2), y)


class DesktopTestCase(unittest.TestCase):
    """A test class that shares one desktop among its tests; dpi is the screen's under Wine."""

    dpi = 96

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop(dpi=cls.dpi)

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()
