// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string_view>

namespace velmora::toolkit::qt {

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

/**
 * Reads the command line before anything of a desktop is touched. --help and --version print
 * to standard output and give 0, or writeErrorExitCode and one line on standard error where the
 * output cannot be written; any other argument prints one line to standard error, its control
 * characters escaped, and gives commandLineErrorExitCode. With no argument there is nothing to
 * do, and the program runs.
 */
std::optional<int> handleCommandLine(int argc, const char* const* argv, const ProgramAbout& about);

} // namespace velmora::toolkit::qt
