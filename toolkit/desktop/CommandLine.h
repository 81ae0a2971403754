// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::toolkit::desktop {

/** The exit status for a command line the program does not take: the usage error of sysexits.h, so
 * that it is never taken for a run-time error, which ends the program with 2. */
inline constexpr int commandLineErrorExitCode = 64;
/** The exit status when the answer to --help or --version cannot be written. */
inline constexpr int writeErrorExitCode = 1;

/** What --help and --version say about a program. */
struct ProgramAbout {
    std::string_view command; ///< the name it is started by, as in "velmora"
    std::string_view name;
    std::string_view version;
    std::string_view summary; ///< one line, in Bulgarian
};

/** What the program answers to its command line, in UTF-8, before anything of a desktop is touched. */
struct CommandLineAnswer {
    std::string output; ///< for standard output: the help or the version
    std::string error; ///< for standard error: the argument refused
    int status = 0;
};

/** Whether a character is one of those that act on a terminal: a control or a format character. */
using ActsOnTerminal = bool (*)(char32_t);

/**
 * The answer to the arguments after the program's name: --help and --version print and give 0; any
 * other argument, "--" and what follows it included, is named on standard error, its characters
 * that act on a terminal escaped, and gives commandLineErrorExitCode. None with no argument: the
 * program runs.
 */
std::optional<CommandLineAnswer> answerCommandLine(
    const std::vector<std::u32string>& arguments, const ProgramAbout& about, ActsOnTerminal actsOnTerminal);

/**
 * Writes the answer and gives its status; where standard output cannot take it all (a full disk, a
 * closed pipe), one line on standard error and writeErrorExitCode, as command-line tools do.
 */
int writeAnswer(const CommandLineAnswer& answer, std::string_view command, std::FILE* out, std::FILE* err);

} // namespace velmora::toolkit::desktop
