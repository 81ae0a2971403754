#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up, builds and starts Velmora.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# In a build folder of its own, so that the test build in build/ keeps its tests.
cmake --preset run >/dev/null
cmake --build --preset run
exec build-run/app/velmora
