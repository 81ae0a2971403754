// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"

#include <QList>
#include <QString>

namespace velmora::toolkit::qt {

// Decodes the arguments to UTF-32, lets the shared code decide whether they call for an answer,
// and writes that answer to the standard streams.
std::optional<int> handleCommandLine(int argc, const char* const* argv, const desktop::ProgramAbout& about)
{
    std::vector<std::u32string> arguments;
    // Starts at 1, past the program's own name.
    for (int i = 1; i < argc; ++i) {
        const QList<uint> characters = QString::fromLocal8Bit(argv[i]).toUcs4();
        arguments.emplace_back(characters.begin(), characters.end());
    }
    // True for control and format characters, such as U+001B and U+200E.
    const auto answer = desktop::answerCommandLine(arguments, about, [](char32_t c) {
        const QChar::Category category = QChar::category(c);
        return category == QChar::Other_Control || category == QChar::Other_Format;
    });
    if (!answer)
        return std::nullopt;
    return desktop::writeAnswer(*answer, about.command, stdout, stderr);
}

} // namespace velmora::toolkit::qt
