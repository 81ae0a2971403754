#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up, builds the benchmarks and runs them; with --whole, then measures the whole process
# against the bare window under Xvfb (about three minutes).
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
if [ "${1:-}" = "--whole" ]; then
  cmake --preset default -DBUILD_TESTING=ON >/dev/null
  cmake --build --preset default
  /usr/bin/python3 scripts/measure-performance.py
fi
