// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StartupFailure.h"

namespace velmora::toolkit::desktop {

// Builds the Bulgarian messages for a desktop that cannot show the window. Each function only
// returns its text, so writing it out is the caller's part, and platform names and reasons go in
// unchanged.
std::string noScreenLine(std::string_view platform)
{
    return "Velmora: няма екран, на който да се покаже прозорецът (" + std::string(platform) + ")";
}

std::string noDisplayNamedLine()
{
    return "Velmora: няма дисплей: не е зададена нито DISPLAY, нито WAYLAND_DISPLAY";
}

std::string unreachedDisplaysLine(const std::vector<UnreachedDisplay>& tried)
{
    std::string line = "Velmora: няма връзка с дисплея ";
    for (std::size_t i = 0; i < tried.size(); ++i) {
        // The joining words go before each display but the first, so two tries read as one
        // sentence: „:0“ (DISPLAY), нито с „wayland-0“ (WAYLAND_DISPLAY).
        if (i > 0)
            line += ", нито с ";
        line += "„" + tried[i].name + "“ (" + std::string(tried[i].variable) + ")";
    }
    return line;
}

std::string platformFailureLine(std::string_view reason)
{
    return "Velmora: графичната среда не може да покаже прозореца: " + std::string(reason);
}

std::string noCyrillicFontLine()
{
    return "Velmora: няма нито един шрифт на кирилица, с който да се покажат текстовете";
}

std::string windowNotMadeText(std::string_view call, unsigned long error)
{
    // Starts without the "Velmora: " of the other lines, so a caller that wants the name adds it.
    return "прозорецът не може да бъде създаден: " + std::string(call) + " (грешка " + std::to_string(error) + ")";
}

} // namespace velmora::toolkit::desktop
