#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite headless: the widget tests on Qt's offscreen
# platform, the desktop tests each in an X server of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default
