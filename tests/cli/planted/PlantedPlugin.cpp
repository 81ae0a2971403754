// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A plugin as an intruder would plant it beside a copy of the program: it claims to be the input
// method "planted", and what it does on loading shows whether a program loaded it.
#include <QObject>
#include <QtPlugin>

#include <cstdio>
#include <cstdlib>

namespace {

[[gnu::constructor]] void announce()
{
    if (const char* marker = std::getenv("VELMORA_PLANTED_MARKER")) {
        if (std::FILE* file = std::fopen(marker, "w"))
            std::fclose(file);
    }
}

} // namespace

class PlantedPlugin : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPlatformInputContextFactoryInterface.5.1" FILE "planted.json")
};

#include "PlantedPlugin.moc"
