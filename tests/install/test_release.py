# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The README's test command on a fresh root of the other Debian release proven (Debian 13 on a
Debian 12 machine, Debian 12 on a 13 one), as a new user would run it there."""

import fcntl
import glob
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from fresh_root import (IN_FRESH_ROOT, LOCK, ROOT_ENV, FreshDebianTestCase, in_root, machine_release, mounted_anywhere,
                        processes_in, remove, remove_left_roots, run_until_done, sources)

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


def failed_output(log, failed, lines=80):
    """What ctest printed of a failed test (preset folder/name, as listed), its last lines: the log
    stays in the root that CI removes, so the report carries it."""
    project, name = failed.split("/", 1)
    found, block, here = [], None, False
    for line in log.splitlines():
        started = re.match(r"Test project /src/(\S+)", line)
        if started:
            here, block = started.group(1) == project, None
        if not here:
            continue
        if re.match(rf"(\d+/\d+ )?\s*Test\s+#\d+: {re.escape(name)} \.+\*\*\*", line.strip()):
            block = []
            found.append(block)
            continue
        if block is not None:
            if re.match(r"\s*(\d+/\d+ )?Test\s+#\d+: |\s*Start\s+\d+: ", line):
                block = None
            else:
                block.append(line)
    return "\n".join(found[-1][-lines:]) if found else ""


class FailureListing(unittest.TestCase):
    def test_names_each_failed_test_with_its_build(self):
        log = ("Test project /src/build\n 1/2 Test #1: a ...\nThe following tests FAILED:\n"
               "\t 12 - wayland_WaylandOnly (Failed)\n\t 40 - screen_test_scale2 (Timeout)\nErrors while running CTest\n"
               "Test project /src/build-windows\nThe following tests FAILED:\n\t  3 - windows_Window (Failed)\n")
        self.assertEqual(failures(log), ["build/wayland_WaylandOnly", "build/screen_test_scale2",
                                         "build-windows/windows_Window"])

    def test_carries_what_a_failed_test_printed(self):
        log = ("Test project /src/build-windows\n"
               "    Test #31: windows_behaviour_Behaviour ......***Failed  150.1 sec\nFAIL: in 64-bit\n"
               "Test project /src/build-windows-x86\n"
               "      Start 31: windows_behaviour_Behaviour\n"
               "    Test #31: windows_behaviour_Behaviour ......***Failed  150.1 sec\n"
               "FAIL: test_every_row [restart]\nAssertionError: no run started\n"
               "      Start 32: windows_planting\n"
               "32/42 Test #32: windows_planting ....   Passed   30.41 sec\n")
        self.assertEqual(failed_output(log, "build-windows-x86/windows_behaviour_Behaviour"),
                         "FAIL: test_every_row [restart]\nAssertionError: no run started")
        self.assertEqual(failed_output(log, "build-windows/windows_behaviour_Behaviour"), "FAIL: in 64-bit")
        self.assertEqual(failed_output(log, "build-windows-x86/windows_planting"), "")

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
            # The tests of interruption give a stand-in for the suite.
            command = os.environ.get("VELMORA_RELEASE_WORKLOAD", "./scripts/test.sh")
            result = run_until_done(in_root(self.root, "sh", "-c", f"cd /src && {command}"),
                                    env=env, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                    timeout=5400)
        with open(log_path, encoding="utf-8", errors="replace") as log:
            text = log.read()
        summary = re.findall(r"^(?:Test project .*|\d+% tests passed.*|Total Test time.*)$", text, re.M)
        print(f"{self.suite}: {time.monotonic() - started:.0f} s; log in {log_path}", *summary, sep="\n")
        failed = failures(text)
        printed = "".join(f"\n--- {name} ---\n{failed_output(text, name)}" for name in failed)
        self.assertEqual(failed, [], f"on {self.suite}, see {log_path}{printed}")
        self.assertEqual(result.returncode, 0, f"on {self.suite}, see {log_path}:\n{text[-3000:]}")


def test_process(ctest):
    """The test that ctest runs: its one child."""
    children = subprocess.run(["pgrep", "-P", str(ctest.pid)], capture_output=True, text=True).stdout.split()
    return int(children[0])


class RootsLeftBehind(unittest.TestCase):
    def test_removes_only_the_roots_that_no_run_holds(self):
        parent = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, parent)

        def folder(name, lock=True, age=0):
            path = os.path.join(parent, f"velmora-fresh-{name}")
            os.makedirs(os.path.join(path, "root", "usr"))
            if lock:
                open(os.path.join(path, LOCK), "w").close()
            os.utime(path, (time.time() - age, time.time() - age))
            return path

        held, released, unlocked_old, unlocked_new = (folder("held"), folder("released"),
                                                      folder("old", lock=False, age=7200), folder("new", lock=False))
        holder = os.open(os.path.join(held, LOCK), os.O_RDONLY)
        self.addCleanup(os.close, holder)
        fcntl.flock(holder, fcntl.LOCK_EX)
        remove_left_roots(parent)
        self.assertEqual(sorted(os.listdir(parent)), sorted(os.path.basename(f) for f in (held, unlocked_new)))


@unittest.skipIf(os.environ.get(IN_FRESH_ROOT), "already in a fresh root")
@unittest.skipUnless(os.geteuid() == 0 and shutil.which("mmdebstrap") and machine_release(), "needs root and mmdebstrap")
class Interrupted(unittest.TestCase):
    """The release test ended in each way it can be, while it builds its root and while the suite
    runs there (a stand-in: sleep), leaves no process, no mount in any namespace and no root."""

    @classmethod
    def setUpClass(cls):
        cls.parent = tempfile.mkdtemp(prefix="velmora-interrupted-", dir="/var/tmp")
        cls.roots = os.path.join(cls.parent, "roots")
        os.mkdir(cls.roots)
        # One small root, unpacked for each run that is to be interrupted during the suite.
        listed = sources(machine_release(), machine_release(), os.path.join(cls.parent, "debian.sources"))
        cls.tarball = os.path.join(cls.parent, "root.tar")
        run_until_done(["unshare", "--mount", "--pid", "--fork", "--kill-child", "mmdebstrap", "--quiet",
                        "--variant=essential", machine_release(), cls.tarball, listed],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=900).check_returncode()

    @classmethod
    def tearDownClass(cls):
        # Never through a mount that a failed case left.
        remove(cls.parent)

    def start(self, phase, workload="sleep 600"):
        env = dict(os.environ, VELMORA_FRESH_ROOTS=self.roots, VELMORA_RELEASE_WORKLOAD=workload)
        if phase == "suite":
            env["VELMORA_FRESH_ROOT_TARBALL"] = self.tarball
        # In a session of its own, as in a terminal: its process group is ctest's.
        return subprocess.Popen(["ctest", "--test-dir", BUILD, "-R", "^release_OtherRelease$"], env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)

    def left(self):
        """What is left: processes that name the roots or run in one, mounts, root folders."""
        processes = []
        for entry in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                    if self.roots.encode() in cmdline.read():
                        processes.append(int(entry))
            except OSError:
                pass
        return (sorted(set(processes + processes_in(self.roots))), mounted_anywhere(self.roots),
                sorted(os.listdir(self.roots)))

    def wait_until(self, condition, what, timeout=300):
        deadline = time.monotonic() + timeout
        while not condition():
            self.assertLess(time.monotonic(), deadline, f"no {what}")
            time.sleep(0.2)

    def at_phase(self, phase):
        """True once the run is in the phase: its root's making has processes and mounts, or the
        stand-in suite runs in the root."""
        folders = glob.glob(os.path.join(self.roots, "velmora-fresh-*"))
        if phase == "set-up":
            return any(mounted_anywhere(folder) for folder in folders)
        for folder in folders:
            for pid in processes_in(os.path.join(folder, "root")):
                try:
                    with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                        if cmdline.read().startswith(b"sleep\0"):
                            return True
                except OSError:
                    pass
        return False

    def test_each_way_of_ending_it_leaves_nothing(self):
        ways = {
            "SIGINT to ctest alone": lambda ctest: os.kill(ctest.pid, signal.SIGINT),
            "SIGTERM to the test": lambda ctest: os.kill(test_process(ctest), signal.SIGTERM),
            "Ctrl-C to the process group": lambda ctest: os.killpg(ctest.pid, signal.SIGINT),
        }
        for phase in ("set-up", "suite"):
            for way, interrupt in ways.items():
                with self.subTest(phase=phase, way=way):
                    ctest = self.start(phase)
                    try:
                        self.wait_until(lambda: self.at_phase(phase), f"{phase} started")
                        interrupt(ctest)
                        ctest.wait(timeout=120)
                        self.wait_until(lambda: self.left() == ([], [], []), "clean end", timeout=120)
                    finally:
                        if ctest.poll() is None:
                            os.killpg(ctest.pid, signal.SIGKILL)
                            ctest.wait()

    def test_the_next_run_removes_a_root_that_a_run_killed_outright_left(self):
        ctest = self.start("suite")
        try:
            self.wait_until(lambda: self.at_phase("suite"), "suite started")
            os.kill(test_process(ctest), signal.SIGKILL)
            ctest.wait(timeout=120)
            # Everything it started died with it; only the folder is left.
            self.wait_until(lambda: self.left()[:2] == ([], []), "end of what it started", timeout=60)
            (left,) = self.left()[2]
        finally:
            if ctest.poll() is None:
                os.killpg(ctest.pid, signal.SIGKILL)
                ctest.wait()
        self.assertEqual(self.start("suite", workload="true").wait(timeout=600), 0)
        self.assertEqual(self.left(), ([], [], []), left)


if __name__ == "__main__":
    unittest.main()
