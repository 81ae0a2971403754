# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The source package as Debian builds it: in a fresh minimal root of each release proven, with
nothing but its Build-Depends, dpkg-buildpackage makes the source and binary packages, which
lintian --pedantic finds clean and whose autopkgtest passes there. On this machine's release it is
built twice, by two users in two folders at two times, in two time zones, locales and umasks, and
must come out the same to the byte."""

import filecmp
import os
import re
import shutil
import subprocess
import unittest

from fresh_root import ROOT_ENV, FreshDebianTestCase, in_root

SOURCE = os.environ["VELMORA_SOURCE_DIR"]
# The builds of the source package: each by its own user, in its own folder, time zone, locale
# and umask. The folders' own name is Debian's, which dpkg-source gives the tarball's top folder.
BUILDS = (
    {"user": "ada", "uid": 2101, "folder": "/build/velmora-1.00", "tz": "UTC", "locale": "C.UTF-8", "umask": "022"},
    {"user": "boyan", "uid": 2202, "folder": "/var/tmp/elsewhere/deeper/velmora-1.00", "tz": "<+14>-14",
     "locale": "C", "umask": "077"},
)
ARTEFACTS = ("velmora_1.00.dsc", "velmora_1.00.tar.xz", "velmora_1.00_amd64.deb", "velmora-dbgsym_1.00_amd64.deb")


class SourcePackage(FreshDebianTestCase):
    BUILD_TWICE = True

    @classmethod
    def prepare(cls):
        cls.copy_tree(SOURCE, "src/velmora")
        # What the package needs to build, from its Build-Depends; and the tools that check it.
        cls.run_in_root("sh", "-c", "cd /src/velmora && apt-get build-dep --yes --quiet --no-install-recommends ./")
        cls.run_in_root("apt-get", "install", "--yes", "--quiet", "--no-install-recommends", "lintian", "autopkgtest")
        # Users without passwd's tools, which a minimal root lacks.
        with open(os.path.join(cls.root, "etc/passwd"), "a", encoding="utf-8") as passwd, \
                open(os.path.join(cls.root, "etc/group"), "a", encoding="utf-8") as group:
            for build in BUILDS:
                passwd.write(f"{build['user']}:x:{build['uid']}:{build['uid']}::/home/{build['user']}:/bin/sh\n")
                group.write(f"{build['user']}:x:{build['uid']}:\n")
        cls.made = []
        for build in BUILDS[:2 if cls.BUILD_TWICE else 1]:
            cls.made.append(cls.build(build))

    @classmethod
    def run_in_root(cls, *command, timeout=1200):
        result = subprocess.run(in_root(cls.root, *command), env=dict(ROOT_ENV, DEBIAN_FRONTEND="noninteractive"),
                                capture_output=True, text=True, timeout=timeout)
        if result.returncode != 0:
            raise AssertionError(f"{command} failed:\n{result.stdout[-4000:]}\n{result.stderr[-4000:]}")
        return result.stdout + result.stderr

    @classmethod
    def as_user(cls, build, script, timeout=1200):
        home = f"/home/{build['user']}"
        os.makedirs(os.path.join(cls.root, home.lstrip("/")), exist_ok=True)
        os.chown(os.path.join(cls.root, home.lstrip("/")), build["uid"], build["uid"])
        return cls.run_in_root("setpriv", f"--reuid={build['uid']}", f"--regid={build['uid']}", "--clear-groups", "--",
                           "env", f"HOME={home}", f"USER={build['user']}", f"LOGNAME={build['user']}",
                           f"TZ={build['tz']}", f"LC_ALL={build['locale']}", "sh", "-c",
                           f"umask {build['umask']} && {script}", timeout=timeout)

    @classmethod
    def build(cls, build):
        """dpkg-buildpackage of the source and binary packages in the build's folder; the folder that
        holds what it made."""
        parent = os.path.dirname(build["folder"])
        os.makedirs(os.path.join(cls.root, parent.lstrip("/")), exist_ok=True)
        os.chown(os.path.join(cls.root, parent.lstrip("/")), build["uid"], build["uid"])
        # The tree as a checkout has it, readable by all; the build then under the build's umask.
        cls.as_user(build, f"(umask 022 && cp -R /src/velmora {build['folder']}) && cd {build['folder']} && "
                           f"DEB_BUILD_OPTIONS=parallel=4 dpkg-buildpackage -us -uc >../build.log 2>&1 || "
                           f"{{ tail -n 60 ../build.log; exit 1; }}")
        return parent

    def test_lintian_pedantic_reports_nothing_on_the_source_and_binary_packages(self):
        build = BUILDS[0]
        changes = f"{self.made[0]}/velmora_1.00_amd64.changes"
        out = self.as_user(build, f"lintian --pedantic --display-info --display-experimental {changes} "
                                  f"{self.made[0]}/velmora_1.00.dsc {self.made[0]}/velmora_1.00_amd64.deb 2>&1")
        # Debian 12's lintian does not know the current policy, which the package follows; its one
        # override for that is unused on a later release, where lintian reports it as such.
        tags = [line for line in out.splitlines() if re.match(r"[EWIPXC]: ", line)
                and not re.match(r"I: velmora source: unused-override newer-standards-version ", line)]
        self.assertEqual(tags, [], out)

    def test_autopkgtest_passes_on_the_installed_package(self):
        out = self.run_in_root("autopkgtest", "--output-dir", "/tmp/autopkgtest", f"{self.made[0]}/velmora_1.00_amd64.deb",
                           f"{self.made[0]}/velmora_1.00.dsc", "--", "null", timeout=1500)
        results = dict(re.findall(r"^(\S+)\s+(PASS|FAIL|SKIP|FLAKY)\b", out, re.M))
        self.assertEqual(results, {"command-line": "PASS", "window-run": "PASS", "desktop-data": "PASS"}, out[-4000:])

    def test_two_builds_that_differ_in_user_folder_time_zone_locale_and_umask_make_the_same_bytes(self):
        differing = [name for name in ARTEFACTS
                     if not filecmp.cmp(os.path.join(self.root, self.made[0].lstrip("/"), name),
                                        os.path.join(self.root, self.made[1].lstrip("/"), name), shallow=False)]
        shown = ""
        if differing and shutil.which("diffoscope"):
            shown = subprocess.run(["diffoscope", "--text", "-", *(os.path.join(self.root, made.lstrip("/"), differing[0])
                                                                    for made in self.made)],
                                   capture_output=True, text=True, timeout=600).stdout[-6000:]
        self.assertEqual(differing, [], shown)


class OtherReleaseSourcePackage(SourcePackage):
    """Built once: a skipped test would have CTest report the whole class as skipped."""

    OTHER = True
    BUILD_TWICE = False
    test_two_builds_that_differ_in_user_folder_time_zone_locale_and_umask_make_the_same_bytes = None


if __name__ == "__main__":
    unittest.main()
