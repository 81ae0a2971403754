// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace velmora::toolkit::qt {

/**
 * Where the environment names no session bus and none waits at its usual place, makes sure
 * that nothing in the process starts one: libdbus would otherwise run dbus-launch, which starts a
 * bus daemon and writes under the home folder. Call before the application object is made.
 */
void keepFromStartingASessionBus();

} // namespace velmora::toolkit::qt
