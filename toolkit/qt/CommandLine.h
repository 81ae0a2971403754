// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <desktop/CommandLine.h>

#include <optional>

namespace velmora::toolkit::qt {

/**
 * Reads the command line, in the locale's encoding, before anything of a desktop is touched, and
 * writes the answer if there is one: its exit status. None with no argument: the program runs.
 */
std::optional<int> handleCommandLine(int argc, const char* const* argv, const desktop::ProgramAbout& about);

} // namespace velmora::toolkit::qt
