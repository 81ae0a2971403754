#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Whole-process figures for Velmora against a bare Qt 6 window, under Xvfb with openbox:
start-up to the first painted frame, peak memory, the cost and timing of a real run, and what
the program does at rest. Prints one table. Needs the bench preset built (cmake --build --preset
bench) and the default one (for the program)."""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "desktop"))
import desktop as desk  # noqa: E402

def cpu_seconds(pid):
    """CPU time of all the process's threads, to the nanosecond (the scheduler's own account)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
            total += int(stat.read().split()[0])
    return total / 1e9


def first_frames(desktop, helper, programs, rounds):
    """Alternates the programs; returns {name: ([ms...], [kib...])}."""
    results = {name: ([], []) for name in programs}
    for _ in range(rounds):
        for name, command in programs.items():
            out = desktop.run(helper, *command, timeout=60)
            ms, kib = re.search(r"first_frame_ms ([\d.]+) peak_rss_kib (\d+)", out).groups()
            results[name][0].append(float(ms))
            results[name][1].append(int(kib))
    return results


def wakeups_at_rest(desktop, pid, seconds):
    """Completed waits of the process's threads over the interval, through strace."""
    with tempfile.NamedTemporaryFile("r", suffix=".trace") as trace:
        tracer = subprocess.Popen(["strace", "-f", "-qq", "-p", str(pid), "-o", trace.name, "-e",
                                   "trace=poll,ppoll,select,pselect6,epoll_wait,epoll_pwait,nanosleep,clock_nanosleep"],
                                  stderr=subprocess.DEVNULL)
        time.sleep(seconds)
        tracer.terminate()
        tracer.wait()
        lines = [line for line in trace.read().splitlines() if "resumed" in line or re.search(r"\) += ", line)]
    timeouts = [line for line in lines if re.search(r"= 0( \(Timeout\))?$", line)]
    return len(lines), len(timeouts)


def tick_times(desktop, exe):
    """Starts a run under strace and returns the click time and each flush to the X server after it."""
    with tempfile.NamedTemporaryFile("r", suffix=".trace") as trace:
        app = desk.Velmora(desktop, wrapper=("strace", "-f", "-qq", "-ttt", "-o", trace.name, "-e", "trace=writev"))
        try:
            time.sleep(1)
            clicked = time.time()
            app.click(40, 20)
            time.sleep(52)
        finally:
            app.stop()
        stamps = []
        for line in trace.read().splitlines():
            match = re.match(r"(\d+)\s+([\d.]+) writev", line)
            if match and float(match.group(2)) >= clicked:
                stamps.append(float(match.group(2)))
    # Group the writes of one repaint: a tick is 100 ms, a repaint a few.
    groups = []
    for stamp in stamps:
        if not groups or stamp - groups[-1] > 0.03:
            groups.append(stamp)
    return groups


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--rounds", type=int, default=15, help="start-ups of each program")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--bench-build", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--windows", action="store_true",
                        help="velmora.exe of the windows preset under Wine, against the Linux program")
    args = parser.parse_args()
    if args.windows:
        return measure_windows(args)
    exe = os.path.join(args.build, "app", "velmora")
    helper = os.path.join(args.bench_build, "bench", "first_frame")
    bare = os.path.join(args.bench_build, "bench", "bare_window")
    desk.EXE = exe
    rows = []
    desktop = desk.Desktop()
    try:
        frames = first_frames(desktop, helper, {"velmora": [exe], "bare": [bare]}, args.rounds)
        v_ms, b_ms = (statistics.median(frames[n][0]) for n in ("velmora", "bare"))
        v_kib, b_kib = (statistics.median(frames[n][1]) for n in ("velmora", "bare"))
        rows += [("start-up to first frame, median", f"{v_ms:.1f} ms", f"bare {b_ms:.1f} ms, ratio {v_ms / b_ms:.3f}",
                  "<= 1.15"),
                 ("peak resident memory, median", f"{v_kib / 1024:.1f} MiB", f"bare {b_kib / 1024:.1f} MiB, ratio "
                  f"{v_kib / b_kib:.3f}", "<= 1.10")]

        app = desk.Velmora(desktop)
        try:
            desktop.run("xdotool", "windowactivate", "--sync", app.window, check=False)
            time.sleep(1)
            woken, timeouts = wakeups_at_rest(desktop, app.pid, 10)
            rows.append(("at rest 10 s, text box focused", f"{woken} wake-ups", f"{timeouts} timer expiries", "0"))
            app.keys("Tab")  # the focus to Start: no caret, nothing that blinks
            time.sleep(1)
            woken, timeouts = wakeups_at_rest(desktop, app.pid, 10)
            rows.append(("at rest 10 s, Start focused", f"{woken} wake-ups", f"{timeouts} timer expiries", "0"))
            before, started = cpu_seconds(app.pid), time.monotonic()
            app.keys("space")
            time.sleep(51)
            cpu, wall = cpu_seconds(app.pid) - before, time.monotonic() - started
            rows.append(("CPU over a whole run", f"{100 * cpu / wall:.3f} % of a core",
                         f"{cpu:.2f} s in {wall:.1f} s", "<= 0.5 %"))
        finally:
            app.stop()

        groups = tick_times(desktop, exe)
        ticks = groups[1:]  # the first group is the click's own repaint
        intervals = [(b - a) * 1000 for a, b in zip(ticks, ticks[1:])]
        if len(ticks) == 501:
            run = (ticks[-1] - groups[0]) * 1000
            drift = (ticks[-1] - ticks[0]) * 1000 - 500 * 100
            rows += [("run, click to last tick", f"{run / 1000:.3f} s", f"{501} ticks", "50.1 s within 0.5 %"),
                     ("tick interval", f"mean {statistics.mean(intervals):.2f} ms",
                      f"min {min(intervals):.2f}, max {max(intervals):.2f} ms", "none under 95 ms"),
                     ("drift after 501 ticks", f"{drift:+.1f} ms", "", "")]
        else:
            rows.append(("ticks seen", str(len(ticks)), "expected 501", ""))
    finally:
        desktop.close()

    print(f"{'measure':36} {'Velmora':22} {'detail':44} target")
    for row in rows:
        print(f"{row[0]:36} {row[1]:22} {row[2]:44} {row[3]}")
    return 0


def measure_windows(args):
    """Start-up of velmora.exe under Wine next to the Linux build's, its size, and the timing of a run."""
    linux = os.path.join(args.build, "app", "velmora")
    exe = os.path.join(ROOT, "build-windows", "app", "velmora.exe")
    helper = os.path.join(args.bench_build, "bench", "first_frame")
    desk.EXE, desk.LAUNCHER, desk.WINE = exe, ["wine"], True
    rows = [("velmora.exe", f"{os.path.getsize(exe) / 1024:.0f} KiB", "statically linked, stripped", "< 1 MiB")]
    desktop = desk.Desktop()
    # A wine server that stays up, as the system does on Windows: each start then is the program's own.
    server = subprocess.Popen(["wineserver", "-f", "-p"], env=desktop.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        frames = first_frames(desktop, helper, {"wine": ["wine", exe], "linux": [linux]}, args.rounds)
        w_ms, l_ms = (statistics.median(frames[n][0]) for n in ("wine", "linux"))
        rows.append(("start-up to first frame, median", f"{w_ms:.1f} ms under Wine", f"Linux build {l_ms:.1f} ms",
                     ""))
        app = desk.Velmora(desktop)
        try:
            time.sleep(1)
            before, started = cpu_seconds(app.pid), time.monotonic()
            app.click(40, 20)
            time.sleep(51)
            cpu, wall = cpu_seconds(app.pid) - before, time.monotonic() - started
            rows.append(("CPU over a whole run", f"{100 * cpu / wall:.3f} % of a core", f"{cpu:.2f} s in {wall:.1f} s",
                         "the program's process, not the wine server"))
        finally:
            app.stop()
        groups = tick_times(desktop, exe)
        ticks = groups[1:]
        intervals = [(b - a) * 1000 for a, b in zip(ticks, ticks[1:])]
        if len(ticks) == 501:
            rows += [("run, click to last tick", f"{(ticks[-1] - groups[0]):.3f} s", "501 ticks", "50.1 s"),
                     ("tick interval", f"mean {statistics.mean(intervals):.2f} ms",
                      f"min {min(intervals):.2f}, max {max(intervals):.2f} ms", ""),
                     ("drift after 501 ticks", f"{(ticks[-1] - ticks[0]) * 1000 - 50000:+.1f} ms", "", "")]
        else:
            rows.append(("ticks seen", str(len(ticks)), "expected 501", ""))
    finally:
        server.terminate()
        server.wait()
        desktop.close()
    print(f"{'measure':36} {'Velmora':22} {'detail':44} target")
    for row in rows:
        print(f"{row[0]:36} {row[1]:22} {row[2]:44} {row[3]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
