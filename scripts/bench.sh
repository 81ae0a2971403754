#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up, builds the benchmarks and runs them, and the Win32 one when the windows preset is built;
# with --whole, then measures the whole process under Xvfb against the same window in plain Qt and
# the bare windows (about three minutes), and the Windows program under Wine next to the Linux one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh bench
cmake --preset bench >/dev/null
cmake --build --preset bench
min_time=${VELMORA_BENCH_MIN_TIME:-0.5}
build-bench/bench/tick_bench --benchmark_min_time="$min_time"
for scale in 1 2; do
  echo "QT_SCALE_FACTOR=$scale"
  QT_SCALE_FACTOR=$scale build-bench/bench/repaint_bench --benchmark_min_time="$min_time"
done
# The Win32 window's tick and repaint under Wine, where the windows preset is built: on Wine's
# null display driver, as the Qt one runs offscreen, and in an X server.
if [ -x build-windows/bench/win32_repaint_bench.exe ]; then
  prefix=$(mktemp -d -t velmora-wine.XXXXXX)
  export VELMORA_BENCH_MIN_TIME=$min_time WINEPREFIX="$prefix/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  tests/windows/make-wine-prefix.sh >/dev/null 2>&1
  # A fresh prefix is still being set up when wineboot returns; a window made then is refused.
  wineserver -w
  echo "Win32 binding, under Wine, null display driver"
  wine build-windows/bench/win32_repaint_bench.exe
  wine reg delete 'HKCU\Software\Wine\Drivers' /v Graphics /f >/dev/null 2>&1
  echo "Win32 binding, under Wine, in Xvfb"
  xvfb-run -a sh -c 'wine build-windows/bench/win32_repaint_bench.exe; wineserver -k'
  rm -rf "$prefix"
  unset WINEPREFIX
fi
# The web page: its size, start-up against the plain page and its tick, where the web preset is built.
if [ -f build-web/app/velmora.html ] && [ -d build-web/tests/web/node_modules ]; then
  # A whole run on the real clock, 50 s in each browser, only with --whole.
  VELMORA_BENCH_RUN=$([ "${1:-}" = "--whole" ] && echo 1 || echo 0) \
    NODE_PATH=build-web/tests/web/node_modules node bench/web/bench.js build-web
fi
if [ "${1:-}" = "--whole" ]; then
  cmake --preset default -DBUILD_TESTING=ON >/dev/null
  cmake --build --preset default
  /usr/bin/python3 scripts/measure-performance.py
  if [ -x build-windows/app/velmora.exe ]; then
    /usr/bin/python3 scripts/measure-performance.py --windows
  fi
fi
