// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <desktop/StartupFailure.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace velmora::toolkit::desktop;

// Pins the exact Bulgarian wording of the start-up failure messages by comparing what the
// functions return with literal strings, byte for byte. The last text, for a window that could not
// be made, carries no program name in front, unlike the others.
TEST(StartupFailure, SaysWhatFailedInOneLine)
{
    const std::vector<std::pair<std::string, std::string>> lines = {
        { noScreenLine("offscreen"), "Velmora: няма екран, на който да се покаже прозорецът (offscreen)" },
        { noDisplayNamedLine(), "Velmora: няма дисплей: не е зададена нито DISPLAY, нито WAYLAND_DISPLAY" },
        { unreachedDisplaysLine({ { "DISPLAY", ":9" } }), "Velmora: няма връзка с дисплея „:9“ (DISPLAY)" },
        { unreachedDisplaysLine({ { "DISPLAY", ":9" }, { "WAYLAND_DISPLAY", "wayland-0" } }),
            "Velmora: няма връзка с дисплея „:9“ (DISPLAY), нито с „wayland-0“ (WAYLAND_DISPLAY)" },
        { platformFailureLine("no plugin"), "Velmora: графичната среда не може да покаже прозореца: no plugin" },
        { noCyrillicFontLine(), "Velmora: няма нито един шрифт на кирилица, с който да се покажат текстовете" },
        { windowNotMadeText("CreateFontW", 8), "прозорецът не може да бъде създаден: CreateFontW (грешка 8)" },
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports all the texts that
    // differ.
    for (const auto& [said, expected] : lines)
        EXPECT_EQ(said, expected);
}

} // namespace
