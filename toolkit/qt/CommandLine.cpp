// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace velmora::toolkit::qt {

namespace {

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// False, with errno, where the stream could not take it all: a full disk, a closed stream.
bool print(std::FILE* stream, const QString& message)
{
    const QByteArray bytes = message.toUtf8();
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

// The answer on standard output, or, where it cannot be written, one line on standard error and a
// failure, as command-line tools do.
int answer(const QString& command, const QString& message)
{
    // A pipe whose reader is gone gives an error to report, not a silent death by signal.
    std::signal(SIGPIPE, SIG_IGN);
    if (print(stdout, message))
        return 0;
    const int error = errno;
    print(stderr,
        QStringLiteral("%1: стандартният изход не може да бъде записан: %2\n")
            .arg(command, QString::fromLocal8Bit(std::strerror(error ? error : EIO))));
    return writeErrorExitCode;
}

// Shown as it came, but with control characters, escape sequences and the marks that reorder text
// spelled out, so that an argument cannot act on the terminal that shows the message.
QString escaped(const QString& argument)
{
    QString shown;
    for (const char32_t c : argument.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (c == U'\\')
            shown += QStringLiteral("\\\\");
        else if (category == QChar::Other_Control || category == QChar::Other_Format)
            shown += c < 0x100 ? QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'))
                               : QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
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
                .arg(command, escaped(refused != arguments.cend() ? *refused : parser.errorText())));
        return commandLineErrorExitCode;
    }
    if (parser.isSet(help)) {
        return answer(command,
            QStringLiteral("Употреба: %1 [--help | --version]\n"
                           "%2 %3: %4\n"
                           "Програмата се управлява само от прозореца си.\n"
                           "\n"
                           "Опции:\n"
                           "  --help     показва тази помощ и излиза\n"
                           "  --version  показва версията и излиза\n")
                .arg(command, text(about.name), text(about.version), text(about.summary)));
    }
    return answer(command,
        QStringLiteral(
            "%1 %2\n"
            "Лиценз GPL-3.0-or-later: GNU GPL, версия 3 или по-нова <https://www.gnu.org/licenses/gpl.html>.\n"
            "Това е свободен софтуер: можете да го променяте и разпространявате.\n"
            "Няма НИКАКВА гаранция, доколкото законът позволява.\n")
            .arg(text(about.name), text(about.version)));
}

} // namespace velmora::toolkit::qt
