// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <core/FormRuntime.h>
#include <core/WindowDescription.h>

namespace velmora::app {

/** The main window `Velmora` and its seven controls, as the toolkit builds them. */
toolkit::WindowDescription velmoraWindow();

/** The window with its animation state and the three bound handlers. */
toolkit::ProgramDescription velmoraProgram();

} // namespace velmora::app
