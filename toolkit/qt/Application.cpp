// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

#include "FormWindow.h"
#include "SessionBus.h"

#include <desktop/Host.h>
#include <desktop/StartupFailure.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace velmora::toolkit::qt {

namespace {

// A standard stream that was closed gets /dev/null, so that no socket the platform opens later
// takes its number and receives the messages; a closed pipe gives an error, not a signal.
void guardStandardStreams()
{
    std::signal(SIGPIPE, SIG_IGN);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) == -1) {
            const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
            if (null != -1 && null != fd) {
                dup2(null, fd);
                close(null);
            }
        }
    }
}

QByteArray environment(const char* name)
{
    return qEnvironmentVariable(name).toLocal8Bit();
}

// Where an X server is reachable, XWayland included, the window manager draws a frame that obeys
// the close-only hints and the window can be centred; natively on Wayland neither holds. A user's
// own choice of platform stands.
void choosePlatform()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    const bool x11 = !environment("DISPLAY").isEmpty();
    const bool wayland = !environment("WAYLAND_DISPLAY").isEmpty();
    if (x11)
        qputenv("QT_QPA_PLATFORM", wayland ? "xcb;wayland" : "xcb");
    else if (wayland)
        qputenv("QT_QPA_PLATFORM", "wayland");
    else
        // With no display named, Qt would try Wayland's default socket, and libwayland would
        // complain in English before the program says what is missing.
        qputenv("QT_QPA_PLATFORM", "xcb");
}

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> heldMessages;

bool isPlatformWarning(const HeldMessage& message)
{
    return message.type != QtDebugMsg && message.type != QtInfoMsg && message.category.startsWith("qt.qpa");
}

bool held(const char* text)
{
    for (const HeldMessage& message : heldMessages)
        if ((message.type == QtWarningMsg || message.type == QtCriticalMsg)
            && message.text.contains(QLatin1String(text)))
            return true;
    return false;
}

// What a fatal message from the platform means to the user, in one line.
std::string startupFailure(const QString& fatal)
{
    if (fatal.contains(QLatin1String("no screens available")))
        return desktop::noScreenLine(
            (QGuiApplication::platformName().isEmpty() ? fatal : QGuiApplication::platformName()).toStdString());
    const bool x11 = held("could not connect to display");
    const bool wayland = held("Failed to create wl_display");
    if (x11 || wayland) {
        if (environment("DISPLAY").isEmpty() && environment("WAYLAND_DISPLAY").isEmpty())
            return desktop::noDisplayNamedLine();
        std::vector<desktop::UnreachedDisplay> tried;
        if (x11)
            tried.push_back({ "DISPLAY", environment("DISPLAY").toStdString() });
        if (wayland) {
            const QByteArray named = environment("WAYLAND_DISPLAY");
            tried.push_back({ "WAYLAND_DISPLAY", named.isEmpty() ? "wayland-0" : named.toStdString() });
        }
        return desktop::unreachedDisplaysLine(tried);
    }
    QString reason = fatal.section(QLatin1Char('\n'), 0, 0);
    for (const HeldMessage& message : heldMessages) {
        if (isPlatformWarning(message)) {
            reason = message.text;
            break;
        }
    }
    return desktop::platformFailureLine(reason.toStdString());
}

// Until the window is shown, the platform's messages are held back, and a fatal one becomes one
// plain line and a clean exit instead of an abort with a core.
[[noreturn]] void failStartup(const std::string& what)
{
    const std::string line = what + '\n';
    // Nothing else is written now, and a closed pipe only makes this fail.
    [[maybe_unused]] const auto written = write(STDERR_FILENO, line.data(), line.size());
    std::_Exit(desktop::startupFailureExitCode);
}

void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg)
        failStartup(startupFailure(message));
    heldMessages.push_back({ type, context.category, message });
}

// Once the window shows, what the platform only warned about is passed on as it would have been.
void endStartup()
{
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& message : heldMessages) {
        if (isPlatformWarning(message))
            continue;
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    heldMessages.clear();
}

// Plugins from Qt's installed folder only. Qt also looks in the program's own folder, and in a
// folder the user can write to, a plugin planted beside a copy of the program would run as soon as
// the application exists (an input method that QT_IM_MODULE names and Qt lacks, say). Library
// paths set before the application are amended by it: it adds its own folder, and takes out again
// what was taken out of the list it started from. So that folder is put in that list, through
// QT_PLUGIN_PATH, and taken out; the user's QT_PLUGIN_PATH is not searched either, and is given
// back once the application exists. Qt's folders come from the qt.conf compiled into the program
// (qt.conf.in), which Qt reads before one beside the program, so a planted one moves none of them.
class PluginSearch {
public:
    PluginSearch()
        : had_(qEnvironmentVariableIsSet("QT_PLUGIN_PATH"))
        , saved_(qgetenv("QT_PLUGIN_PATH"))
    {
        const QString installed = QLibraryInfo::path(QLibraryInfo::PluginsPath);
        const QString own = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
        if (!own.isEmpty())
            qputenv("QT_PLUGIN_PATH", QFile::encodeName(own));
        else
            qunsetenv("QT_PLUGIN_PATH");
        QCoreApplication::setLibraryPaths({ installed });
    }
    void done() const
    {
        if (had_)
            qputenv("QT_PLUGIN_PATH", saved_);
        else
            qunsetenv("QT_PLUGIN_PATH");
    }

private:
    bool had_;
    QByteArray saved_;
};

} // namespace

bool installQtTranslations()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_bg"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return QCoreApplication::installTranslator(translator);
    delete translator;
    return false;
}

int runProgram(int& argc, char** argv, ProgramDescription program)
{
    guardStandardStreams();
    choosePlatform();
    keepFromStartingASessionBus();
    const PluginSearch pluginSearch;
    previousHandler = qInstallMessageHandler(startupMessages);
    QApplication application(argc, argv);
    pluginSearch.done();
    installQtTranslations();
    QApplication::setApplicationName(QString::fromStdString(program.window.name));

    FormWindow window(std::move(program));
    // The window's texts are Bulgarian: without a font that has Cyrillic every one would show as
    // boxes, so the user is told instead, before the window shows. (Qt lists its generic families
    // even with no font at all, for Latin only.) Asked once the window is built, so that the
    // window manager has answered about its frame while the desktop's fonts were read.
    if (QFontDatabase::families(QFontDatabase::Cyrillic).isEmpty())
        failStartup(desktop::noCyrillicFontLine());
    window.host().start();
    endStartup();
    if (window.host().ended())
        return window.host().exitStatus();
    return QApplication::exec();
}

} // namespace velmora::toolkit::qt
