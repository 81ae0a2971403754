#!/bin/sh

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up the Wine prefix of the unit tests (WINEPREFIX): headless, with Wine's null display
# driver, as Qt's offscreen platform is for the widget tests.
set -e
wine=${1:-wine}
"$wine" wineboot --init
"$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f
