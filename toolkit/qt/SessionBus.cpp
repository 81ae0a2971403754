// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "SessionBus.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>

namespace velmora::toolkit::qt {

void keepFromStartingASessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // Where libdbus looks when the variable is unset, before it would start a bus of its own.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus { };
    if (!runtime.isEmpty() && stat((runtime + "/bus").constData(), &bus) == 0 && S_ISSOCK(bus.st_mode))
        return;
    // The only user of the bus is the accessibility bridge, and with no bus there is no screen
    // reader for it to serve. An address of no known transport makes every connection fail at
    // once, with nothing executed and nothing written.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace velmora::toolkit::qt
