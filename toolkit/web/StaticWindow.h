// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <core/FormRuntime.h>

#include <string>

namespace velmora::toolkit::web {

/**
 * The window at rest as the page's HTML, for the page to show before its program runs: for the
 * head, its title, description and colours; for the body, its controls and what its surface
 * shows, placed in CSS pixels at a device pixel ratio of 1. Both empty where the window cannot be
 * shown so: it does not start, or its surface at rest holds more than colour and captions.
 */
struct StaticWindow {
    std::string head;
    std::string body;
};

StaticWindow staticWindow(ProgramDescription program);

} // namespace velmora::toolkit::web
