// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VelmoraProgram.h"

#include <qt/Application.h>
#include <qt/CommandLine.h>

#include <QGuiApplication>

int main(int argc, char** argv)
{
    namespace qt = velmora::toolkit::qt;
    const velmora::toolkit::desktop::ProgramAbout about {
        .command = "velmora",
        .name = "Velmora",
        .version = VELMORA_VERSION,
        .summary = "учебна програма, която показва ефекта на Доплер",
    };
    if (const auto status = qt::handleCommandLine(argc, argv, about))
        return *status;

    // Qt acts on options of its own (a plugin folder, a style sheet, a caption): it gets the
    // program's name alone.
    static char fallbackName[] = "velmora";
    char* qtArguments[] = { argc > 0 ? argv[0] : fallbackName, nullptr };
    int qtArgumentCount = 1;

    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    // Ties the window to its desktop entry, for the task bar's icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    return qt::runProgram(qtArgumentCount, qtArguments, velmora::app::velmoraProgram());
}
