// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <desktop/Fonts.h>

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <utility>

namespace {

using velmora::toolkit::desktop::metricTwin;

// Checks that metricTwin() maps three Windows font families to the Liberation fonts of the same
// character widths, and gives nothing for a family that is already a Liberation font or for an
// empty name.
TEST(Fonts, TheWindowsCoreFontsHaveTheirMetricTwins)
{
    const std::pair<std::string_view, std::optional<std::string_view>> cases[] = {
        { "Times New Roman", "Liberation Serif" },
        { "Arial", "Liberation Sans" },
        { "Courier New", "Liberation Mono" },
        { "Liberation Serif", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [family, twin] : cases)
        EXPECT_EQ(metricTwin(family), twin) << family;
}

} // namespace
