// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <core/FormRuntime.h>

namespace velmora::toolkit::qt {

/**
 * Qt's own texts (a text box's menu) in Bulgarian, the program's language, whatever the user's
 * locale. False when Qt's translations are not installed; the texts then stay in English.
 */
bool installQtTranslations();

/**
 * Runs a program on the desktop: builds its window, raises the load event, shows the window
 * centred and delivers events until the window closes. Returns the exit status.
 */
int runProgram(int& argc, char** argv, ProgramDescription program);

} // namespace velmora::toolkit::qt
