#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Whole-process figures for Velmora under Xvfb: start-up to the first painted frame and peak
memory against bench/plain_window, the same window and content in plain Qt, and two bare Qt 6
windows (bench/bare_window and bench/bare_button_edit), started in turn in the same rounds, with
openbox and with no window manager, as ratios per round with their spread; the CPU over a run
against bench/animated_window, the same window and circle in plain Qt, both running side by side
in each round; then, with openbox, the timing of a real run and what the program does at rest.
Prints one table. Needs the bench preset built (cmake --build --preset bench) and the default
one (for the program); with --windows, the windows preset instead of the default one, against
bench/bare_win32_window.exe and bench/animated_win32_window.exe; with --web, velmora.html of the
web preset in headless Chromium against the plain pages of bench/web."""

import argparse
import collections
import json
import os
import re
import shutil
import signal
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


def start_ups(desktop, helper, programs, rounds):
    """Starts the programs one after another, round after round, each round in another order so
    that none always follows the same one; returns {name: [(ms, kib, cpu ms) by round]}."""
    names = list(programs)
    results = {name: [] for name in names}
    for r in range(rounds):
        shift = r % len(names)
        for name in names[shift:] + names[:shift]:
            out = desktop.run(helper, *programs[name], timeout=60)
            ms, kib, cpu = re.search(r"first_frame_ms ([\d.]+) peak_rss_kib (\d+) cpu_ms ([\d.]+)", out).groups()
            results[name].append((float(ms), int(kib), float(cpu)))
    return results


def spread(values):
    """Median, quartiles and range, as one short text."""
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return median, f"quartiles {q1:.3f}-{q3:.3f}, range {min(values):.3f}-{max(values):.3f}"


def paired_rows(label, results, floors, target="<= 1.00"):
    """Velmora's medians, and its ratio to each floor taken round by round (both started within
    the same round), with their spread."""
    rows = []
    for what, index, unit, scale, goal in (("start-up to first frame", 0, "ms", 1, target),
                                           ("CPU time to first frame", 2, "ms", 1, ""),
                                           ("peak resident memory", 1, "MiB", 1024, target)):
        mine = [run[index] for run in results["velmora"]]
        rows.append((f"{what}, {label}", f"{statistics.median(mine) / scale:.1f} {unit}",
                     ", ".join(f"{floor} {statistics.median(run[index] for run in results[floor]) / scale:.1f}"
                               for floor in floors), ""))
        for floor in floors:
            ratios = [a[index] / b[index] for a, b in zip(results["velmora"], results[floor])]
            median, rest = spread(ratios)
            rows.append((f"  ratio to {floor}", f"median {median:.3f}", rest, goal))
    return rows


def cpu_over_runs(desktop, programs, rounds, seconds, envs=None, servers=None):
    """Starts the programs side by side, presses Start in each, one after the other, and takes the
    CPU time of each over the next seconds, round after round, each round in the other order;
    servers: a process whose CPU counts as the program's too, by name. Returns {name: [(own s,
    server s) by round]}."""
    envs, servers = envs or {}, servers or {}
    names = list(programs)
    results = {name: [] for name in names}

    def cpu(name, app):
        server = servers.get(name)
        return cpu_seconds(app.pid), cpu_seconds(server.pid) if server else 0.0

    for r in range(rounds):
        order = names if r % 2 == 0 else names[::-1]
        apps = {}
        try:
            for place, name in enumerate(order):
                apps[name] = desk.Velmora(desktop, executable=programs[name], **envs.get(name, {}))
                desktop.run("xdotool", "windowmove", apps[name].window, str(40 + 560 * place), "200", check=False)
            time.sleep(1)
            before = {name: cpu(name, apps[name]) for name in order}
            for name in order:
                apps[name].click(40, 20)
            # Off the buttons: Wine polls the pointer while one lies under it, for the hover look.
            desktop.run("xdotool", "mousemove", "0", "0")
            time.sleep(seconds)
            after = {name: cpu(name, apps[name]) for name in order}
        finally:
            for app in apps.values():
                app.stop()
        for name in order:
            results[name].append(tuple(b - a for a, b in zip(before[name], after[name])))
    return results


def stop_server(server, env):
    """A wine server of our own stopped with the processes it runs, which a signal to the server
    alone leaves behind, blocked for ever."""
    subprocess.run(["wineserver", "-k"], env=env, capture_output=True, timeout=30)
    try:
        server.wait(30)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


def server_requests(desktop, programs, envs, seconds):
    """Each program alone behind a wine server that traces its requests, started as the program's
    own: the requests a tick over the seconds after the first of a run, by thread and by name,
    the busiest first. Returns {name: [(count a tick, thread, request)]}."""
    results = {}
    for name, executable in programs.items():
        env = dict(desktop.env, **envs.get(name, {}))
        subprocess.run(["wineserver", "-k"], env=env, capture_output=True, timeout=30)
        with tempfile.TemporaryFile("w+", errors="replace") as trace:
            server = subprocess.Popen(["wineserver", "-f", "-p", "-d1"], env=env, stdout=subprocess.DEVNULL,
                                      stderr=trace)
            try:
                app = desk.Velmora(desktop, executable=executable, **envs.get(name, {}))
                try:
                    app.click(40, 20)
                    desktop.run("xdotool", "mousemove", "0", "0")
                    time.sleep(1)
                    trace.flush()
                    start = os.fstat(trace.fileno()).st_size
                    time.sleep(seconds)
                    end = os.fstat(trace.fileno()).st_size
                finally:
                    app.stop()
            finally:
                stop_server(server, env)
            trace.seek(start)
            # A request is "thread: name( fields )"; its reply "thread: name() = status".
            counts = collections.Counter(
                match.groups() for match in re.finditer(r"^([0-9a-f]{4}): (\w+)\((?!\) = )", trace.read(end - start),
                                                        re.MULTILINE))
        ticks = seconds * 10
        results[name] = [(n / ticks, thread, request) for (thread, request), n in counts.most_common()]
    return results


def request_rows(results, reference):
    """Velmora's requests a tick beside the reference's, and each one's by request."""
    totals = {name: sum(n for n, _, _ in counts) for name, counts in results.items()}
    rows = [("wine server requests a tick", f"{totals['velmora']:.2f}", f"{reference} {totals[reference]:.2f}", "")]
    for name, counts in results.items():
        # The thread with the most requests is the window's; those of a few a run start and end it.
        rows.append((f"  {name}, by request", "",
                     ", ".join(f"{request} {n:.2f}" + ("" if thread == counts[0][1] else f" (thread {thread})")
                               for n, thread, request in counts if n >= 0.1), ""))
    return rows


def run_rows(results, reference, seconds, servers=False):
    """The CPU over a run of each program in % of a core, and Velmora's ratio to the reference
    within each round, with its spread."""
    rows = []
    parts = (("the program", 0), ("the wine server", 1), ("the two", None)) if servers else (("", None),)
    for label, part in parts:
        def share(run):
            return 100 * (sum(run) if part is None else run[part]) / seconds
        mine = [share(run) for run in results["velmora"]]
        theirs = [share(run) for run in results[reference]]
        what = f"CPU over {seconds:g} s of a run{', ' + label if label else ''}"
        rows.append((what, f"{statistics.median(mine):.3f} % of a core", f"{reference} {statistics.median(theirs):.3f} %",
                     ""))
        if min(theirs) > 0:
            median, rest = spread([a / b for a, b in zip(mine, theirs)])
            rows.append((f"  ratio to {reference}", f"median {median:.3f}", rest,
                         "<= 1.05" if part is None else ""))
    return rows


def load_average():
    with open("/proc/loadavg") as load:
        return " ".join(load.read().split()[:3])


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
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        # A session bus, as on a desktop, so that no program of the comparison starts one.
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable, *sys.argv])
    # On SIGTERM as on Ctrl-C: the servers, programs and prefixes started are ended on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--rounds", type=int, default=21, help="start-ups of each program on each desktop")
    parser.add_argument("--start-up-only", action="store_true", help="only the start-up and memory figures")
    parser.add_argument("--run-only", action="store_true", help="only the CPU over a run against the animated reference")
    parser.add_argument("--run-seconds", type=float, default=51.0,
                        help="how long the CPU over a run is taken from the press (a run is 50.1 s)")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--bench-build", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--windows", action="store_true",
                        help="velmora.exe of the windows preset under Wine, against a plain Win32 window with the same "
                             "content")
    parser.add_argument("--windows-build", default=os.path.join(ROOT, "build-windows"))
    parser.add_argument("--web", action="store_true",
                        help="velmora.html of the web preset in headless Chromium, against the plain pages of bench/web")
    parser.add_argument("--web-build", default=os.path.join(ROOT, "build-web"))
    args = parser.parse_args()
    if args.windows:
        return measure_windows(args)
    if args.web:
        return measure_web(args)
    exe = os.path.join(args.build, "app", "velmora")
    helper = os.path.join(args.bench_build, "bench", "first_frame")
    desk.EXE = exe
    rows = []
    desktop = desk.Desktop()
    try:
        # The same content in plain Qt first: the reference; then the two floors without content.
        floors = ("plain_window", "bare_window", "bare_button_edit")
        programs = {"velmora": [exe], **{floor: [os.path.join(args.bench_build, "bench", floor)] for floor in floors}}
        loads = [load_average()]
        if not args.run_only:
            rows += paired_rows("openbox", start_ups(desktop, helper, programs, args.rounds), floors)
            bare_desktop = desk.Desktop(window_manager=False)
            try:
                rows += paired_rows("no window manager", start_ups(bare_desktop, helper, programs, args.rounds),
                                    floors)
            finally:
                bare_desktop.close()
        if not args.start_up_only:
            animated = os.path.join(args.bench_build, "bench", "animated_window")
            rows += run_rows(cpu_over_runs(desktop, {"velmora": exe, "animated_window": animated}, args.rounds,
                                           args.run_seconds), "animated_window", args.run_seconds)
        loads.append(load_average())
        rows.append(("load average, before and after", loads[0], loads[1], f"{os.cpu_count()} cores"))
        if args.start_up_only or args.run_only:
            return report(rows)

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

    return report(rows)


def report(rows):
    print(f"{'measure':40} {'Velmora':16} {'detail':52} target")
    for row in rows:
        print(f"{row[0]:40} {row[1]:16} {row[2]:52} {row[3]}")
    return 0


def wine_loader():
    """Wine's loader for a 64-bit program: with wine32 installed too, Debian's "wine" is the 32-bit
    one, which would start the program as a process of its own."""
    return "/usr/lib/wine/wine64" if os.access("/usr/lib/wine/wine64", os.X_OK) else "wine"


def measure_windows(args):
    """velmora.exe under Wine against a plain Win32 window with the same content
    (bench/bare_win32_window.exe), started in turn in the same rounds: start-up to the first
    frame, CPU to it and peak memory as ratios per round; the sizes of both programs; then the CPU
    over a run against the same window and circle in plain Win32 (bench/animated_win32_window.exe),
    side by side, each behind a wine server of its own whose CPU counts too, and the wine server
    requests a tick of each; then the run's length from outside."""
    build = args.windows_build
    exe = os.path.join(build, "app", "velmora.exe")
    bare = os.path.join(build, "bench", "bare_win32_window.exe")
    animated = os.path.join(build, "bench", "animated_win32_window.exe")
    helper = os.path.join(args.bench_build, "bench", "first_frame")
    loader = wine_loader()
    desk.EXE, desk.LAUNCHER, desk.WINE = exe, [loader], True
    rows = [("size of velmora.exe", f"{os.path.getsize(exe) / 1024:.0f} KiB", "statically linked, stripped", "< 1 MiB"),
            ("size of bare_win32_window.exe", f"{os.path.getsize(bare) / 1024:.0f} KiB", "the same resources", "")]
    desktop = desk.Desktop()
    # A second prefix, a copy of the first made once Wine has written it out, for the reference's
    # own wine server: each server's CPU is then one program's.
    subprocess.run(["wineserver", "-w"], env=desktop.env, timeout=60)
    prefix = desktop.env["WINEPREFIX"]
    other = prefix + "-reference"
    shutil.copytree(prefix, other, symlinks=True)
    other_env = dict(desktop.env, WINEPREFIX=other)
    # A wine server that stays up, as the system does on Windows: each start then is the program's own.
    servers = {}
    server_envs = {"velmora": desktop.env, "animated_win32_window": other_env}
    try:
        for name, env in server_envs.items():
            servers[name] = subprocess.Popen(["wineserver", "-f", "-p"], env=env, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL)
        loads = [load_average()]
        if not args.run_only:
            programs = {"velmora": [loader, exe], "bare_win32_window": [loader, bare]}
            # A first start of each, not counted, fills the caches that every later start finds.
            start_ups(desktop, helper, programs, 1)
            rows += paired_rows("openbox, under Wine", start_ups(desktop, helper, programs, args.rounds),
                                ("bare_win32_window",), target="<= 1.05")
        if not args.start_up_only:
            results = cpu_over_runs(desktop, {"velmora": exe, "animated_win32_window": animated}, args.rounds,
                                    args.run_seconds, envs={"animated_win32_window": {"WINEPREFIX": other}},
                                    servers=servers)
            rows += run_rows(results, "animated_win32_window", args.run_seconds, servers=True)
            for name, server in servers.items():
                stop_server(server, server_envs[name])
            rows += request_rows(server_requests(desktop, {"velmora": exe, "animated_win32_window": animated},
                                                 {"animated_win32_window": {"WINEPREFIX": other}},
                                                 min(args.run_seconds, 10)), "animated_win32_window")
        loads.append(load_average())
        rows.append(("load average, before and after", loads[0], loads[1], f"{os.cpu_count()} cores"))
        if not args.start_up_only and not args.run_only:
            # Wine writes to its own server as much as to the X server, so the run is timed from
            # outside: from the click until the last tick has hidden the circle, to a screenshot.
            app = desk.Velmora(desktop)
            try:
                time.sleep(1)
                pressing = time.monotonic()
                app.click(40, 20)
                clicked = time.monotonic()
                time.sleep(49.5)
                last_with = clicked
                while desk.circle_in(app.screenshot(), 1.0) is not None and time.monotonic() - clicked < 60:
                    last_with = time.monotonic()
                ended = time.monotonic()
                rows.append(("run, click to last tick", f"{last_with - clicked:.2f}-{ended - pressing:.2f} s",
                             "between the last screenshot with the circle and the first without", "50.1 s"))
            finally:
                app.stop()
    finally:
        for name, server in servers.items():
            stop_server(server, server_envs[name])
        subprocess.run(["wineserver", "-k"], env=other_env, capture_output=True, timeout=30)
        shutil.rmtree(other, ignore_errors=True)
        desktop.close()
    return report(rows)


def node_output(command, env, timeout):
    """What a node script prints; on the way out, by failure, timeout, Ctrl-C or SIGTERM, the
    script is asked to end first, so that it closes the browsers it started."""
    script = subprocess.Popen(["node", *command], env=env, stdout=subprocess.PIPE, text=True)
    try:
        out, _ = script.communicate(timeout=timeout)
    except BaseException:
        script.terminate()
        try:
            script.wait(timeout=20)
        except subprocess.TimeoutExpired:
            script.kill()
            script.wait()
        raise
    if script.returncode != 0:
        raise subprocess.CalledProcessError(script.returncode, command)
    return out


def measure_web(args):
    """velmora.html against bench/web/animated.html, the same window and circle as a plain page,
    side by side, each in a headless Chromium of its own (bench/web/run.js): the CPU over a run of
    the renderer, of the GPU process and of all the browser's processes, as ratios per round; and,
    unless --run-only, the start-up against bench/web/plain.html in Chromium and Firefox
    (bench/web/bench.js)."""
    build = args.web_build
    env = dict(os.environ, NODE_PATH=os.path.join(build, "tests", "web", "node_modules"))
    # As bench/web's scripts take it: another page in velmora.html's place.
    page = os.environ.get("VELMORA_BENCH_PAGE") or os.path.join(build, "app", "velmora.html")
    rows = [("size of velmora.html", f"{os.path.getsize(page) / 1024:.1f} KiB", "one file, everything inside",
             "< 256 KiB")]
    loads = [load_average()]
    if not args.run_only:
        out = node_output([os.path.join(ROOT, "bench", "web", "bench.js"), build],
                          dict(env, VELMORA_BENCH_ROUNDS=str(args.rounds), VELMORA_BENCH_TICKS="0"), 3600)
        for line in out.splitlines():
            match = re.match(r"first complete frame( against the plain page with its own font first)?, (\w+), "
                             r".*velmora.html median ([\d.]+) ms.*plain page ([\d.]+) ms"
                             r".*ratio median ([\d.]+), quartiles ([\d.]+)-([\d.]+)", line)
            if match:
                own_font, engine, ours, plain, median, q1, q3 = match.groups()
                floor = "plain.html, its own font first" if own_font else "plain.html"
                if not own_font:
                    rows.append((f"start-up to first frame, {engine}", f"{ours} ms", f"{floor} {plain} ms", ""))
                else:
                    rows.append((f"  {floor}", "", f"{plain} ms", ""))
                rows.append((f"  ratio to {floor}", f"median {median}", f"quartiles {q1}-{q3}", "<= 1.10"))
            match = re.match(r"main thread's CPU from the parse to the first complete frame, Chromium, .*velmora.html median ([\d.]+) ms"
                             r".*plain page ([\d.]+) ms.*ratio median ([\d.]+), quartiles ([\d.]+)-([\d.]+)", line)
            if match:
                ours, plain, median, q1, q3 = match.groups()
                rows.append(("main thread's CPU from the parse to the first frame, Chromium", f"{ours} ms",
                             f"plain.html {plain} ms", ""))
                rows.append(("  ratio to plain.html", f"median {median}", f"quartiles {q1}-{q3}", ""))
    if not args.start_up_only:
        # A round takes both browsers' start and the stretch of the run.
        out = node_output([os.path.join(ROOT, "bench", "web", "run.js"), build, str(args.rounds), str(args.run_seconds)],
                          env, args.rounds * (args.run_seconds + 60))
        results = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
        for label, kinds in (("the renderer", ("renderer",)), ("the GPU process", ("GPU",)),
                             ("the two", ("renderer", "GPU")), ("all its processes", None)):
            def share(result):
                return 100 * sum(cpu for kind, cpu in result.items() if kinds is None or kind in kinds) / args.run_seconds
            mine = [share(result["velmora"]) for result in results]
            theirs = [share(result["animated"]) for result in results]
            rows.append((f"CPU over {args.run_seconds:g} s of a run, {label}", f"{statistics.median(mine):.3f} % of a core",
                         f"animated.html {statistics.median(theirs):.3f} %", ""))
            if min(theirs) > 0:
                median, rest = spread([a / b for a, b in zip(mine, theirs)])
                rows.append(("  ratio to animated.html", f"median {median:.3f}", rest,
                             "<= 1.05" if kinds == ("renderer", "GPU") else ""))
    loads.append(load_average())
    rows.append(("load average, before and after", loads[0], loads[1], f"{os.cpu_count()} cores"))
    return report(rows)


if __name__ == "__main__":
    sys.exit(main())
