// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string_view>

namespace velmora::toolkit::desktop {

/**
 * The family drawn to the same metrics as a Windows core font (Liberation's), for a desktop that
 * lacks the font itself; none for other families.
 */
std::optional<std::string_view> metricTwin(std::string_view family) noexcept;

} // namespace velmora::toolkit::desktop
