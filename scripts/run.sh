#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up, builds and starts Velmora.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset default
exec build/app/velmora
