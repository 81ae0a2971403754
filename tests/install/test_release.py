# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The README's test command on a fresh root of the other Debian release proven (Debian 13 on a
Debian 12 machine, Debian 12 on a 13 one), as a new user would run it there."""

import glob
import os
import re
import subprocess
import time
import unittest

from fresh_root import ROOT_ENV, FreshDebianTestCase, in_root

BUILD = os.environ["VELMORA_BUILD_DIR"]
SOURCE = os.environ["VELMORA_SOURCE_DIR"]


def failures(log):
    """The failed tests that ctest listed, each as preset folder/name, in the order run."""
    found, project = [], "?"
    listing = False
    for line in log.splitlines():
        started = re.match(r"Test project /src/(\S+)", line)
        if started:
            project = started.group(1)
        if line.startswith("The following tests FAILED:"):
            listing = True
            continue
        if listing:
            failed = re.match(r"\s+\d+ - (\S+) \(", line)
            if failed:
                found.append(f"{project}/{failed.group(1)}")
            else:
                listing = False
    return found


class FailureListing(unittest.TestCase):
    def test_names_each_failed_test_with_its_build(self):
        log = ("Test project /src/build\n 1/2 Test #1: a ...\nThe following tests FAILED:\n"
               "\t 12 - wayland_WaylandOnly (Failed)\n\t 40 - screen_test_scale2 (Timeout)\nErrors while running CTest\n"
               "Test project /src/build-windows\nThe following tests FAILED:\n\t  3 - windows_Window (Failed)\n")
        self.assertEqual(failures(log), ["build/wayland_WaylandOnly", "build/screen_test_scale2",
                                         "build-windows/windows_Window"])

    def test_finds_none_in_a_passing_run(self):
        self.assertEqual(failures("Test project /src/build\n100% tests passed, 0 tests failed out of 57\n"), [])


class OtherRelease(FreshDebianTestCase):
    OTHER = True

    @classmethod
    def prepare(cls):
        # The machine's own locally added trust anchors, as its apt sources: npm reaches its
        # registry through the same network as the machine does.
        cls.anchors = None
        local = sorted(glob.glob("/usr/local/share/ca-certificates/*.crt"))
        if local:
            cls.anchors = "/etc/velmora-machine-anchors.pem"
            with open(os.path.join(cls.root, cls.anchors.lstrip("/")), "w", encoding="utf-8") as out:
                for name in local:
                    with open(name, encoding="utf-8") as anchor:
                        out.write(anchor.read().rstrip("\n") + "\n")
        source = cls.copy_tree(SOURCE)
        # As a clone has it: the licence check leaves out what .gitignore names through git.
        for command in (("init", "--quiet"), ("add", "--all")):
            subprocess.run(["git", "-C", source, *command], check=True, capture_output=True, timeout=300)

    def test_the_readme_test_command_passes(self):
        log_path = os.path.join(BUILD, f"release-{self.suite}.log")
        started = time.monotonic()
        with open(log_path, "w", encoding="utf-8") as log:
            # As a user runs it; under CI, with warnings as errors there too.
            env = dict(ROOT_ENV, **{name: os.environ[name] for name in ("CI",) if name in os.environ})
            if self.anchors:
                env["NODE_EXTRA_CA_CERTS"] = self.anchors
            result = subprocess.run(in_root(self.root, "sh", "-c", "cd /src && ./scripts/test.sh"),
                                    env=env, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                    timeout=5400)
        with open(log_path, encoding="utf-8", errors="replace") as log:
            text = log.read()
        summary = re.findall(r"^(?:Test project .*|\d+% tests passed.*|Total Test time.*)$", text, re.M)
        print(f"{self.suite}: {time.monotonic() - started:.0f} s; log in {log_path}", *summary, sep="\n")
        self.assertEqual(failures(text), [], f"on {self.suite}, see {log_path}")
        self.assertEqual(result.returncode, 0, f"on {self.suite}, see {log_path}:\n{text[-3000:]}")


if __name__ == "__main__":
    unittest.main()
