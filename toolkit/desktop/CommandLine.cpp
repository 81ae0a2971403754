// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace velmora::toolkit::desktop {

namespace {

void appendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += char(c);
    } else if (c < 0x800) {
        text += char(0xC0 | (c >> 6));
        text += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += char(0xE0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    } else {
        text += char(0xF0 | (c >> 18));
        text += char(0x80 | ((c >> 12) & 0x3F));
        text += char(0x80 | ((c >> 6) & 0x3F));
        text += char(0x80 | (c & 0x3F));
    }
}

// Shown as it came, but with control characters, escape sequences and the marks that reorder text
// spelled out, so that an argument cannot act on the terminal that shows the message.
std::string escaped(const std::u32string& argument, ActsOnTerminal actsOnTerminal)
{
    std::string shown;
    for (const char32_t c : argument) {
        if (c == U'\\') {
            shown += "\\\\";
        } else if (actsOnTerminal(c)) {
            char code[16];
            std::snprintf(code, sizeof code, c < 0x100 ? "\\x%02x" : "\\u%04x", unsigned(c));
            shown += code;
        } else {
            appendUtf8(shown, c);
        }
    }
    return shown;
}

// False, with errno, where the stream could not take it all.
bool print(std::FILE* stream, const std::string& text)
{
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

} // namespace

std::optional<CommandLineAnswer> answerCommandLine(
    const std::vector<std::u32string>& arguments, const ProgramAbout& about, ActsOnTerminal actsOnTerminal)
{
    if (arguments.empty())
        return std::nullopt;
    const std::string command(about.command);
    const auto refused = std::find_if(arguments.begin(), arguments.end(),
        [](const std::u32string& argument) { return argument != U"--help" && argument != U"--version"; });
    if (refused != arguments.end())
        return CommandLineAnswer { .error = command + ": непознат аргумент „" + escaped(*refused, actsOnTerminal)
                + "“; вижте „" + command + " --help“\n",
            .status = commandLineErrorExitCode };
    const std::string nameAndVersion = std::string(about.name) + " " + std::string(about.version);
    if (std::find(arguments.begin(), arguments.end(), U"--help") != arguments.end())
        return CommandLineAnswer { .output = "Употреба: " + command + " [--help | --version]\n" + nameAndVersion + ": "
                + std::string(about.summary)
                + "\n"
                  "Програмата се управлява само от прозореца си.\n"
                  "\n"
                  "Опции:\n"
                  "  --help     показва тази помощ и излиза\n"
                  "  --version  показва версията и излиза\n" };
    return CommandLineAnswer { .output = nameAndVersion
            + "\n"
              "Лиценз GPL-3.0-or-later: GNU GPL, версия 3 или по-нова <https://www.gnu.org/licenses/gpl.html>.\n"
              "Това е свободен софтуер: можете да го променяте и разпространявате.\n"
              "Няма НИКАКВА гаранция, доколкото законът позволява.\n" };
}

int writeAnswer(const CommandLineAnswer& answer, std::string_view command, std::FILE* out, std::FILE* err)
{
    if (!answer.error.empty()) {
        print(err, answer.error);
        return answer.status;
    }
#ifdef SIGPIPE
    // A pipe whose reader is gone gives an error to report, not a silent death by signal.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    if (print(out, answer.output))
        return answer.status;
    const int error = errno;
    print(err,
        std::string(command) + ": стандартният изход не може да бъде записан: " + std::strerror(error ? error : EIO)
            + "\n");
    return writeErrorExitCode;
}

} // namespace velmora::toolkit::desktop
