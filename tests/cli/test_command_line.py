# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built program's command line: --help and --version answer in Bulgarian without a display,
everything else is refused with status 64, and none of Qt's own options reaches Qt."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

EXE = os.environ["VELMORA_EXE"]
# No display anywhere: the answers must come before the program looks for one.
ENV = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def velmora(*args, env=None):
    return subprocess.run([EXE, *args], env=env or ENV, capture_output=True, text=True, timeout=30)


class Options(unittest.TestCase):
    def test_help_answers_in_bulgarian_with_status_zero(self):
        result = velmora("--help")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        lines = result.stdout.splitlines()
        self.assertEqual(lines[0], "Употреба: velmora [--help | --version]")
        self.assertIn("  --help     показва тази помощ и излиза", lines)
        self.assertIn("  --version  показва версията и излиза", lines)

    def test_version_answers_one_hundredth_with_status_zero(self):
        result = velmora("--version")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(result.stdout.splitlines()[0], "Velmora 1.00")
        self.assertIn("GPL-3.0-or-later", result.stdout)

    def test_help_and_version_together_give_the_help(self):
        result = velmora("--version", "--help")
        self.assertEqual(result.returncode, 0)
        self.assertTrue(result.stdout.startswith("Употреба: "), result.stdout)

    def test_an_answer_that_cannot_be_written_fails_with_one_line_on_standard_error(self):
        # What standard output is: a full disk, closed, a pipe whose reader is gone.
        for option in ("--help", "--version"):
            for output in ("full", "closed", "pipe without a reader"):
                with self.subTest(option=option, output=output):
                    if output == "closed":
                        result = subprocess.run(["bash", "-c", '"$0" "$1" >&-', EXE, option], env=ENV,
                                                capture_output=True, text=True, timeout=30)
                    elif output == "full":
                        with open("/dev/full", "w") as full:
                            result = subprocess.run([EXE, option], env=ENV, stdout=full, stderr=subprocess.PIPE,
                                                    text=True, timeout=30)
                    else:
                        read_end, write_end = os.pipe()
                        os.close(read_end)
                        try:
                            result = subprocess.run([EXE, option], env=ENV, stdout=write_end, stderr=subprocess.PIPE,
                                                    text=True, timeout=30)
                        finally:
                            os.close(write_end)
                    self.assertEqual(result.returncode, 1)
                    lines = result.stderr.splitlines()
                    self.assertEqual(len(lines), 1, result.stderr)
                    self.assertTrue(lines[0].startswith("velmora: стандартният изход не може да бъде записан: "), lines)

    def test_a_refused_argument_is_shown_with_its_control_characters_escaped(self):
        # (argument, as shown): escape sequences, line ends, a backspace, a C1 control, a mark
        # that turns the text round
        cases = [
            ("\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"), ("a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"),
            ("x\by", "x\\x08y"), ("\x7f", "\\x7f"), ("\u009b31m", "\\x9b31m"), ("\u202eтекст", "\\u202eтекст"),
            ("C:\\x1b", "C:\\\\x1b"),
        ]
        for argument, shown in cases:
            with self.subTest(argument=argument):
                result = velmora(argument)
                self.assertEqual(result.returncode, 64)
                self.assertEqual(result.stderr, f"velmora: непознат аргумент „{shown}“; вижте „velmora --help“\n")

    def test_any_other_argument_is_refused_in_one_line_with_status_64(self):
        # (arguments, the one they name)
        cases = [
            (["-h"], "-h"), (["-help"], "-help"), (["-v"], "-v"), (["--help=yes"], "--help=yes"),
            (["--"], "--"), ([""], ""), (["урок.txt"], "урок.txt"), (["--version", "--verbose"], "--verbose"),
            (["--fullscreen"], "--fullscreen"), (["-reverse"], "-reverse"), (["--help", "x"], "x"),
        ]
        for args, named in cases:
            with self.subTest(args=args):
                result = velmora(*args)
                self.assertEqual(result.returncode, 64)
                self.assertEqual(result.stdout, "")
                self.assertEqual(result.stderr, f"velmora: непознат аргумент „{named}“; вижте „velmora --help“\n")


@unittest.skipUnless(shutil.which("strace"), "needs strace")
class QtOptions(unittest.TestCase):
    """Each option that Qt would act on, traced: refused before any plugin, file or display."""

    def setUp(self):
        self.scratch = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.scratch)
        os.makedirs(os.path.join(self.scratch, "platforms"))
        self.plugin = os.path.join(self.scratch, "platforms", "libvelmoratrap.so")
        shutil.copy("/bin/true", self.plugin)
        self.file = os.path.join(self.scratch, "style.qss")
        with open(self.file, "w") as style:
            style.write("* { background: red; }\n")
        # A display that names a socket no one listens on: connecting to it would be seen.
        self.env = dict(ENV, DISPLAY=":97")

    def trace(self, *args):
        """The status, the error output and the traced calls after the program's own start."""
        log = os.path.join(self.scratch, "trace")
        result = subprocess.run(["strace", "-f", "-qq", "-o", log, "-e", "trace=%file,connect", EXE, *args],
                                env=self.env, capture_output=True, text=True, timeout=60)
        with open(log) as out:
            calls = [line for line in out if "execve(" not in line]
        return result, calls

    def assertTouchedNothingOfQt(self, calls):
        watched = (os.path.join(self.scratch, ""), self.file, "/plugins/", "connect(")
        touched = [line for line in calls if any(mark in line for mark in watched)]
        self.assertEqual(touched, [])

    def test_the_tracing_sees_a_platform_plugin_and_a_display_when_qt_starts(self):
        # The control: with no argument the program starts Qt, which loads its X plugin and calls the display.
        result, calls = self.trace()
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertTrue(any("/plugins/platforms/libqxcb.so" in line for line in calls))
        # strace pads a short process number with spaces.
        self.assertTrue(any(re.match(r"\d+\s+connect\(", line) for line in calls), result.stderr)

    def test_each_of_qts_options_is_refused_and_loads_reads_and_shows_nothing(self):
        cases = [
            ["-platformpluginpath", self.scratch, "-platform", "velmoratrap"],
            ["-platform", "velmoratrap", "-platformpluginpath", self.scratch],
            ["-stylesheet", self.file],
            ["-stylesheet=" + self.file],
            ["-qwindowicon", self.file],
            ["-qwindowtitle", "Чужд надпис"],
            ["-platform", "offscreen"],
            ["-platform", "xcb", "-display", ":97"],
            ["-session", "velmora_1"],
            ["-plugin", "evdevmouse"],
        ]
        for args in cases:
            with self.subTest(args=args):
                result, calls = self.trace(*args)
                self.assertEqual(result.returncode, 64)
                self.assertEqual(result.stderr, f"velmora: непознат аргумент „{args[0]}“; вижте „velmora --help“\n")
                self.assertTouchedNothingOfQt(calls)


class PlantedLibrary(unittest.TestCase):
    """A library planted as libxcb.so.1, which the program needs, where a folder the user can write
    to would offer it: the folder the program starts in, and beside a copy of the installed program."""

    def setUp(self):
        self.scratch = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.scratch)
        self.marker = os.path.join(self.scratch, "the planted library ran")

    def plant(self, *folder):
        folder = os.path.join(self.scratch, *folder)
        os.makedirs(folder, exist_ok=True)
        shutil.copy(os.environ["VELMORA_PLANTED_LIBRARY"], os.path.join(folder, "libxcb.so.1"))
        return folder

    def run_from(self, program, folder, **env):
        result = subprocess.run([program, "--version"], cwd=folder, env=dict(ENV, VELMORA_PLANTED_MARKER=self.marker, **env),
                                capture_output=True, text=True, timeout=30)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertTrue(result.stdout.startswith("Velmora 1.00\n"), result.stdout)
        return os.path.exists(self.marker)

    def test_the_planted_library_runs_where_the_loader_is_sent_to_it(self):
        # The control: the program runs with it, and it leaves its mark.
        folder = self.plant("sent")
        self.assertTrue(self.run_from(EXE, folder, LD_LIBRARY_PATH=folder))

    def test_the_build_trees_program_does_not_load_one_in_the_folder_it_starts_in(self):
        self.assertFalse(self.run_from(EXE, self.plant("here")))

    def test_a_copy_of_the_installed_program_loads_none_beside_it(self):
        prefix = os.path.join(self.scratch, "installed")
        subprocess.run(["cmake", "--install", os.environ["VELMORA_BUILD_DIR"], "--prefix", prefix],
                       check=True, capture_output=True, timeout=120)
        copy = os.path.join(self.plant("copy", "bin"), "velmora")
        shutil.copy(os.path.join(prefix, "bin", "velmora"), copy)
        self.plant("copy", "lib")
        self.assertFalse(self.run_from(copy, self.scratch))


if __name__ == "__main__":
    unittest.main()
