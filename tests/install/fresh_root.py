# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Fresh minimal Debian roots built with mmdebstrap from this machine's own apt sources, entered
in namespaces of their own, and removed without touching anything of the machine's."""

import atexit
import ctypes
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

# The releases proven, each with the other one.
OTHER_RELEASE = {"bookworm": "trixie", "trixie": "bookworm"}
# Set in a root's environment, so that the suite run there builds no root of its own.
IN_FRESH_ROOT = "VELMORA_IN_FRESH_ROOT"
ROOT_ENV = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "HOME": "/root", "LANG": "C.UTF-8", IN_FRESH_ROOT: "1"}
# Where the roots are made, each in a folder velmora-fresh-* of its own.
ROOTS = os.environ.get("VELMORA_FRESH_ROOTS", "/var/tmp")
# For the tests of interruption: a tarball of a root to unpack in place of mmdebstrap's work.
ROOT_TARBALL = "VELMORA_FRESH_ROOT_TARBALL"
PR_SET_PDEATHSIG = 1
# Held while a run uses its folder; a run killed outright lets go of it with its last breath.
LOCK = ".in-use"


def machine_release():
    """The code name of this machine's Debian release, such as bookworm, or None."""
    try:
        with open("/etc/os-release", encoding="utf-8") as text:
            fields = dict(re.findall(r'^([A-Z_]+)="?([^"\n]*)"?$', text.read(), re.M))
    except OSError:
        return None
    return fields.get("VERSION_CODENAME") if fields.get("ID") == "debian" else None


def sources(release, suite, path):
    """The machine's own apt sources for its release, in deb822 form, with each suite of that
    release renamed to the same suite of another (trixie-security for bookworm-security); the
    path, or None where the machine has none."""
    def renamed(name):
        return suite + name[len(release):]

    stanzas = []
    for name in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        with open(name, encoding="utf-8") as text:
            for stanza in re.split(r"\n\s*\n", text.read()):
                lines = [line for line in stanza.strip().splitlines() if not line.lstrip().startswith("#")]
                fields = dict(re.findall(r"^([A-Za-z-]+):[ \t]*(.*)$", "\n".join(lines), re.M))
                suites = fields.get("Suites", "").split()
                if ("deb" in fields.get("Types", "").split() and suites
                        and all(s.split("-")[0] == release for s in suites)
                        and fields.get("Enabled", "yes") != "no"):
                    stanzas.append("\n".join(f"Suites: {' '.join(renamed(s) for s in suites)}"
                                             if line.startswith("Suites:") else line for line in lines))
    for name in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        if os.path.exists(name):
            with open(name, encoding="utf-8") as text:
                for line in text:
                    words = re.sub(r"\[[^]]*\]", "", line.split("#")[0]).split()
                    if len(words) >= 4 and words[0] == "deb" and words[2].split("-")[0] == release:
                        stanzas.append(f"Types: deb\nURIs: {words[1]}\nSuites: {renamed(words[2])}\n"
                                       f"Components: {' '.join(words[3:])}")
    if not stanzas:
        return None
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n\n".join(stanzas) + "\n")
    return path


# Enters the root in a mount and a PID namespace of its own, with a /dev of its own: a small
# tmpfs with the devices the suite uses, its own pseudo-terminals and shared memory. The root's
# processes see only each other, and all end with the namespace's first process.
IN_ROOT = r'''
root=$1 x11=$2 pids=$3; shift 3
dev=$root/dev
mount -t tmpfs -o mode=755,size=64k,nosuid,noexec dev "$dev" || exit 125
for node in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
  IFS=: read -r name major minor <<EOF
$node
EOF
  mknod -m 666 "$dev/$name" c "$major" "$minor" || exit 125
done
mkdir "$dev/pts" "$dev/shm" &&
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$dev/pts" &&
ln -s pts/ptmx "$dev/ptmx" && mount -t tmpfs -o mode=1777,nosuid,nodev shm "$dev/shm" &&
ln -s /proc/self/fd "$dev/fd" && ln -s /proc/self/fd/0 "$dev/stdin" &&
ln -s /proc/self/fd/1 "$dev/stdout" && ln -s /proc/self/fd/2 "$dev/stderr" &&
mount -t proc -o nosuid,nodev,noexec proc "$root/proc" &&
mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$root/sys" || exit 125
if [ "$x11" = x11 ]; then mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" || exit 125; fi
# In a namespace of its own the shell stays its first process; else the command keeps its id.
if [ "$pids" = own ]; then chroot "$root" "$@"; else exec chroot "$root" "$@"; fi
'''


def in_root(root, *command, x11=False, own_pids=True):
    """The command line that runs a command in the root. x11: with this machine's X sockets;
    own_pids: in a PID namespace of its own, else with the machine's process ids, as a window
    manager sees them."""
    pids = ["--pid", "--fork", "--kill-child"] if own_pids else []
    return ["unshare", "--mount", *pids, "--propagation", "private",
            "sh", "-c", IN_ROOT, "sh", root, "x11" if x11 else "-", "own" if own_pids else "-", *command]


def mounted_under(folder):
    with open("/proc/self/mountinfo") as mounts:
        return [line.split()[4] for line in mounts if line.split()[4].startswith(folder.rstrip("/") + "/")]


def mounted_anywhere(folder):
    """The mounts under the folder in any process's mount namespace, an orphaned one included,
    as processes outside the folder see them."""
    found = set()
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/mountinfo") as mounts:
                    found.update(line.split()[4] for line in mounts
                                 if line.split()[4].startswith(folder.rstrip("/") + "/"))
            except OSError:
                continue
    return sorted(found)


def die_with_parent(sig=signal.SIGKILL):
    """Has the calling process receive sig when the process that started it ends, however it ends."""
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.prctl(PR_SET_PDEATHSIG, int(sig), 0, 0, 0) != 0:
        raise OSError(ctypes.get_errno(), "prctl(PR_SET_PDEATHSIG)")


def run_until_done(command, timeout=None, **kwargs):
    """subprocess.run, but the command dies with this process, and with SIGKILL when this one is
    interrupted: unshare ignores SIGINT and SIGTERM while it waits, and its first child, a PID
    namespace's first process, takes every process of the namespace with it."""
    with subprocess.Popen(command, preexec_fn=die_with_parent, **kwargs) as process:
        try:
            stdout, stderr = process.communicate(timeout=timeout)
        except BaseException:
            process.kill()
            process.wait()
            raise
        return subprocess.CompletedProcess(process.args, process.returncode, stdout, stderr)


def interruptions_raise():
    """SIGTERM and SIGHUP end this process as Ctrl-C does, through its clean-up; and it gets
    SIGTERM when the test runner that started it ends (SIGINT to ctest alone)."""
    def interrupted(signum, frame):
        # Once: a second signal does not cut the clean-up short.
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(sig, signal.SIG_IGN)
        raise KeyboardInterrupt(f"signal {signum}")

    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, interrupted)
    parent = os.getppid()
    die_with_parent(signal.SIGTERM)
    if os.getppid() != parent:
        raise KeyboardInterrupt("the test runner is gone")


def remove_left_roots(parent=None):
    """Removes the root folders that earlier runs, killed outright, left: those no run holds, in
    which no process has its root and which no mount table names. The others stay."""
    for folder in glob.glob(os.path.join(parent or ROOTS, "velmora-fresh-*")):
        try:
            lock = os.open(os.path.join(folder, LOCK), os.O_RDONLY)
        except FileNotFoundError:
            # A folder of a run that is only being made, or of one older than the lock.
            if time.time() - os.stat(folder).st_mtime < 3600:
                continue
            lock = None
        except OSError:
            continue
        try:
            if lock is not None:
                try:
                    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                except BlockingIOError:
                    continue
            if processes_in(folder) or mounted_anywhere(folder):
                continue
            subprocess.run(["rm", "-rf", "--one-file-system", folder], check=True, timeout=600)
        finally:
            if lock is not None:
                os.close(lock)


def processes_in(root):
    """The processes whose root folder is the root or one below it."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                where = os.readlink(f"/proc/{entry}/root")
            except OSError:
                continue
            if where == root or where.startswith(root.rstrip("/") + "/"):
                found.append(int(entry))
    return found


def end_processes_in(root, timeout=30):
    deadline = time.monotonic() + timeout
    while True:
        left = processes_in(root)
        if not left:
            return
        if time.monotonic() > deadline:
            raise RuntimeError(f"processes {left} still run in {root}")
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        time.sleep(0.2)


def remove(folder):
    """Removes a folder that holds a root: first what still runs in it; never through a mount,
    in this mount namespace or any other."""
    if not os.path.isdir(folder):
        return
    end_processes_in(folder)
    deadline = time.monotonic() + 30
    # A namespace's mounts go with its last process, which the kernel may still be ending.
    while mounted_anywhere(folder):
        if time.monotonic() > deadline:
            raise RuntimeError(f"{folder} still has mounts: {mounted_anywhere(folder)}; left in place")
        time.sleep(0.2)
    subprocess.run(["rm", "-rf", "--one-file-system", folder], check=True, timeout=600)


class FreshDebianTestCase(unittest.TestCase):
    """A test class that builds a minimal Debian root of its own with mmdebstrap, from this
    machine's apt sources, with the package lists a fresh install has; skipped where it cannot.
    OTHER: a root of the other proven release instead of this machine's own."""

    OTHER = False

    @classmethod
    def setUpClass(cls):
        if os.environ.get(IN_FRESH_ROOT):
            raise unittest.SkipTest("already in a fresh root, which builds none of its own")
        if os.geteuid() != 0:
            raise unittest.SkipTest("building a fresh root and entering it need root")
        for tool in ("mmdebstrap", "unshare", "chroot"):
            if not shutil.which(tool):
                raise unittest.SkipTest(f"needs {tool}")
        release = machine_release()
        if release not in OTHER_RELEASE:
            raise unittest.SkipTest(f"this machine is not one of the Debian releases proven: {release}")
        cls.suite = OTHER_RELEASE[release] if cls.OTHER else release
        interruptions_raise()
        remove_left_roots()
        cls.work = tempfile.mkdtemp(prefix="velmora-fresh-", dir=ROOTS)
        # However this process ends short of SIGKILL, the root goes with it; killed outright, it
        # lets go of the lock, and the next run removes the root.
        cls.lock = os.open(os.path.join(cls.work, LOCK), os.O_RDONLY | os.O_CREAT, 0o600)
        fcntl.flock(cls.lock, fcntl.LOCK_EX)
        atexit.register(remove, cls.work)
        try:
            listed = sources(release, cls.suite, os.path.join(cls.work, "debian.sources"))
            if not listed:
                raise unittest.SkipTest(f"this machine has no apt sources for {release}")
            cls.root = os.path.join(cls.work, "root")
            # In a PID namespace of its own, so that apt and dpkg end with it.
            build = ["mmdebstrap", "--quiet", "--variant=apt", "--skip=cleanup/apt/lists", cls.suite, cls.root, listed]
            if os.environ.get(ROOT_TARBALL):
                os.mkdir(cls.root)
                build = ["tar", "-xf", os.environ[ROOT_TARBALL], "-C", cls.root]
            run_until_done(["unshare", "--mount", "--pid", "--fork", "--kill-child", "--propagation", "private",
                            *build], stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=900).check_returncode()
            os.makedirs(os.path.join(cls.root, "tmp", ".X11-unix"), exist_ok=True)
            cls.prepare()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def prepare(cls):
        """What a class puts into its root before its tests."""

    @classmethod
    def tearDownClass(cls):
        remove(cls.work)

    @classmethod
    def copy_tree(cls, source, folder="src"):
        """The working tree's files that git knows, as they are now, into a folder of the root."""
        target = os.path.join(cls.root, folder)
        listed = subprocess.run(["git", "-C", source, "ls-files", "-z"], capture_output=True, text=True,
                                check=True).stdout
        for name in listed.split("\0"):
            if name and os.path.isfile(os.path.join(source, name)):
                os.makedirs(os.path.dirname(os.path.join(target, name)), exist_ok=True)
                shutil.copy2(os.path.join(source, name), os.path.join(target, name))
        return target

    def root_run(self, *command, timeout=600):
        result = run_until_done(in_root(self.root, *command), env=dict(ROOT_ENV, DEBIAN_FRONTEND="noninteractive"),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=timeout)
        self.assertEqual(result.returncode, 0, f"{command}:\n{result.stdout[-3000:]}\n{result.stderr[-3000:]}")
        return result.stdout
