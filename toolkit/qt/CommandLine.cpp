// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace velmora::toolkit::qt {

namespace {

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

void print(std::FILE* stream, const QString& message)
{
    const QByteArray bytes = message.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

std::optional<int> handleCommandLine(int argc, const char* const* argv, const ProgramAbout& about)
{
    if (argc <= 1)
        return std::nullopt;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    const QCommandLineOption help(QStringLiteral("help"));
    const QCommandLineOption version(QStringLiteral("version"));
    QCommandLineParser parser;
    parser.addOptions({ help, version });
    const bool parsed = parser.parse(arguments);
    // The parser lets "--" and what follows it through as positional arguments; none is taken.
    const auto refused = std::find_if(arguments.cbegin() + 1, arguments.cend(), [](const QString& argument) {
        return argument != QLatin1String("--help") && argument != QLatin1String("--version");
    });
    const QString command = text(about.command);
    if (!parsed || refused != arguments.cend()) {
        print(stderr,
            QStringLiteral("%1: непознат аргумент „%2“; вижте „%1 --help“\n")
                .arg(command, refused != arguments.cend() ? *refused : parser.errorText()));
        return commandLineErrorExitCode;
    }
    if (parser.isSet(help)) {
        print(stdout,
            QStringLiteral("Употреба: %1 [--help | --version]\n"
                           "%2 %3: %4\n"
                           "Програмата се управлява само от прозореца си.\n"
                           "\n"
                           "Опции:\n"
                           "  --help     показва тази помощ и излиза\n"
                           "  --version  показва версията и излиза\n")
                .arg(command, text(about.name), text(about.version), text(about.summary)));
        return 0;
    }
    print(stdout,
        QStringLiteral(
            "%1 %2\n"
            "Лиценз GPL-3.0-or-later: GNU GPL, версия 3 или по-нова <https://www.gnu.org/licenses/gpl.html>.\n"
            "Това е свободен софтуер: можете да го променяте и разпространявате.\n"
            "Няма НИКАКВА гаранция, доколкото законът позволява.\n")
            .arg(text(about.name), text(about.version)));
    return 0;
}

} // namespace velmora::toolkit::qt
