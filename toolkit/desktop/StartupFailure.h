// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora::toolkit::desktop {

// What the program says, in one line on standard error, when the desktop fails it before the
// window shows; every line names the program.

/** A display that could not be reached: the variable that names it, and the name tried. */
struct UnreachedDisplay {
    std::string_view variable;
    std::string name;
};

/** The platform came up without a screen; `platform` is its name, or what it said. */
std::string noScreenLine(std::string_view platform);
/** Neither DISPLAY nor WAYLAND_DISPLAY names a display. */
std::string noDisplayNamedLine();
/** The displays tried, none of them reached. */
std::string unreachedDisplaysLine(const std::vector<UnreachedDisplay>& tried);
/** Any other failure of the platform, in its own words. */
std::string platformFailureLine(std::string_view reason);
/** No font has Cyrillic: every text would show as boxes. */
std::string noCyrillicFontLine();
/** What the desktop's call that would make the window reports, without the program's name. */
std::string windowNotMadeText(std::string_view call, unsigned long error);

} // namespace velmora::toolkit::desktop
