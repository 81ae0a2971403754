// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Faces.h"

#include <cmath>

namespace velmora::toolkit::desktop {

namespace {

PixelRect inset(const PixelRect& area, int by) noexcept
{
    return { area.left + by, area.top + by, area.width - 2 * by, area.height - 2 * by };
}

} // namespace

ButtonFace buttonFace(const PixelRect& face, bool pressed, double scale) noexcept
{
    PixelRect caption = inset(face, 2);
    if (pressed) {
        ++caption.left;
        ++caption.top;
    }
    return { .caption = caption, .focus = inset(face, int(std::lround(4 * scale))) };
}

bool smoothsPicture(double scale) noexcept
{
    return scale != std::round(scale);
}

} // namespace velmora::toolkit::desktop
