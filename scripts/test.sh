#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up, builds and runs the whole test suite headless: the widget tests on Qt's offscreen
# platform, the desktop tests each in an X server of their own; then the Windows programs, 64- and
# 32-bit, cross-built, and their tests under Wine; then the web page, built with emscripten, and its
# tests under Node, Chromium and Firefox. An argument names one other preset instead: sanitize
# builds and runs the suite under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("${1:-default}")
[ $# -eq 0 ] && presets+=(windows windows-x86 web)
scripts/setup.sh test
for preset in "${presets[@]}"; do
  cmake --preset "$preset" -DBUILD_TESTING=ON >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
