// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

#include "FormWindow.h"
#include "SessionBus.h"

#include <QApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velmora::toolkit::qt {

namespace {

QtMessageHandler previousHandler = nullptr;
QString platformComplaint;

// While the application object is being made, the platform plugin's chatter and its fatal
// message about a missing display become one plain line and a clean exit, not an abort.
void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const QString reason
            = platformComplaint.isEmpty() ? message.section(QLatin1Char('\n'), 0, 0) : platformComplaint;
        std::fprintf(stderr, "Velmora: няма дисплей, на който да се отвори прозорецът (%s)\n", qPrintable(reason));
        std::fflush(stderr);
        std::_Exit(noDisplayExitCode);
    }
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0) {
        if (platformComplaint.isEmpty())
            platformComplaint = message;
        return;
    }
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int runProgram(int& argc, char** argv, ProgramDescription program)
{
    keepFromStartingASessionBus();
    previousHandler = qInstallMessageHandler(startupMessages);
    QApplication application(argc, argv);
    qInstallMessageHandler(previousHandler);
    QApplication::setApplicationName(QString::fromStdString(program.window.name));

    FormWindow window(std::move(program));
    window.load();
    if (window.runtime().ended())
        return runtimeErrorExitCode;
    window.showCentred();
    return QApplication::exec();
}

} // namespace velmora::toolkit::qt
