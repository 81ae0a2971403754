# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A Wayland session without a screen: weston's headless backend, with an X server (XWayland) beside
it on request. It offers the tests and desktop.Velmora the same face as desktop.Desktop."""

import glob
import os
import re
import shutil
import subprocess
import tempfile

from desktop import Desktop, Image, wait_for


class Weston:
    def __init__(self, width=1024, height=768, xwayland=False):
        # A session's runtime directory: private to its user.
        self.runtime = tempfile.mkdtemp(prefix="velmora-wayland-")
        self.socket = "wayland-velmora"
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "XDG_SESSION_TYPE")}
        self.env["XDG_RUNTIME_DIR"] = self.runtime
        # --debug lets weston-screenshooter take the screen.
        args = ["weston", "--backend=headless-backend.so", "--use-pixman", f"--socket={self.socket}",
                f"--width={width}", f"--height={height}", "--idle-time=0", "--debug"]
        if xwayland:
            args.append("--xwayland")
        self.log_path = os.path.join(self.runtime, "weston.log")
        with open(self.log_path, "wb") as log:
            self.weston = subprocess.Popen(args, env=self.env, stdout=log, stderr=subprocess.STDOUT, cwd=self.runtime)
        try:
            self._wait_until_listening(width, height, xwayland)
        except BaseException:
            self.close()
            raise

    def _wait_until_listening(self, width, height, xwayland):
        self.size = (width, height)
        self.env["WAYLAND_DISPLAY"] = self.socket
        self.env["XDG_SESSION_TYPE"] = "wayland"
        wait_for(lambda: os.path.exists(os.path.join(self.runtime, self.socket)) or self.weston.poll() is not None,
                 what="weston")
        if self.weston.poll() is not None:
            raise RuntimeError(f"weston did not start: {self.log()}")
        if xwayland:
            display = wait_for(lambda: re.search(r"xserver listening on display (:\d+)", self.log()), what="XWayland")
            self.env["DISPLAY"] = display.group(1)

    run = Desktop.run

    def log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def screenshot(self):
        """The whole output, as weston composes it."""
        folder = tempfile.mkdtemp(dir=self.runtime)
        try:
            subprocess.run(["weston-screenshooter"], env=self.env, cwd=folder, check=True, capture_output=True,
                           timeout=20)
            png = wait_for(lambda: glob.glob(os.path.join(folder, "*.png")), what="the screenshot")[0]
            return Image(subprocess.run(["convert", png, "-depth", "8", "ppm:-"], capture_output=True, check=True,
                                        timeout=20).stdout)
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def close(self):
        self.weston.terminate()
        try:
            self.weston.wait(5)
        except subprocess.TimeoutExpired:
            self.weston.kill()
            self.weston.wait()
        shutil.rmtree(self.runtime, ignore_errors=True)
