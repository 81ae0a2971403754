# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Two releases of one tree, made by scripts/release.sh in two folders, one after the other, in
two time zones, locales and umasks, list the same SHA256SUMS: every artefact is the same to the
byte. VELMORA_RELEASE_ONLY narrows the artefacts, as it does for the script."""

import os
import shutil
import subprocess
import tempfile
import unittest

SOURCE = os.environ["VELMORA_SOURCE_DIR"]
RUNS = (
    {"TZ": "UTC", "LC_ALL": "C.UTF-8", "umask": 0o022, "folder": "a"},
    {"TZ": "<+14>-14", "LC_ALL": "C", "umask": 0o077, "folder": os.path.join("b", "somewhere", "deeper")},
)


def sums(path):
    with open(path, encoding="utf-8") as listing:
        return dict(reversed(line.rstrip("\n").split("  ", 1)) for line in listing)


class TwoReleases(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="velmora-reproducible-", dir="/var/tmp")
        cls.dists = []
        try:
            for run in RUNS:
                folder = os.path.join(cls.work, run["folder"])
                os.makedirs(folder)
                dist = os.path.join(folder, "dist")
                env = dict(os.environ, TZ=run["TZ"], LC_ALL=run["LC_ALL"], TMPDIR=folder)
                env.pop("SOURCE_DATE_EPOCH", None)
                result = subprocess.run([os.path.join(SOURCE, "scripts", "release.sh"), dist], env=env,
                                        capture_output=True, text=True, timeout=3600,
                                        preexec_fn=lambda mask=run["umask"]: os.umask(mask))
                if result.returncode != 0:
                    raise AssertionError(f"release.sh failed:\n{result.stdout[-3000:]}\n{result.stderr[-3000:]}")
                cls.dists.append(dist)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def test_both_list_the_same_files_with_the_same_sums(self):
        first, second = (sums(os.path.join(dist, "SHA256SUMS")) for dist in self.dists)
        self.assertTrue(first, "an empty SHA256SUMS")
        differing = sorted(name for name in first.keys() | second.keys() if first.get(name) != second.get(name))
        shown = ""
        if differing and shutil.which("diffoscope") and all(name in first and name in second for name in differing):
            shown = subprocess.run(["diffoscope", "--text", "-", *(os.path.join(dist, differing[0])
                                                                    for dist in self.dists)],
                                   capture_output=True, text=True, timeout=900).stdout[-8000:]
        self.assertEqual(differing, [], shown)

    def test_the_sums_check_against_the_files(self):
        for dist in self.dists:
            result = subprocess.run(["sha256sum", "--check", "--strict", "SHA256SUMS"], cwd=dist, capture_output=True,
                                    text=True, timeout=300)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
