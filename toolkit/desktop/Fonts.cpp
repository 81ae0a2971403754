// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Fonts.h"

#include <utility>

namespace velmora::toolkit::desktop {

std::optional<std::string_view> metricTwin(std::string_view family) noexcept
{
    static constexpr std::pair<std::string_view, std::string_view> twins[] = {
        { "Times New Roman", "Liberation Serif" },
        { "Arial", "Liberation Sans" },
        { "Courier New", "Liberation Mono" },
    };
    for (const auto& [font, twin] : twins) {
        if (family == font)
            return twin;
    }
    return std::nullopt;
}

} // namespace velmora::toolkit::desktop
