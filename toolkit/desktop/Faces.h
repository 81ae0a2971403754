// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Placement.h"

namespace velmora::toolkit::desktop {

/** Where a button face of the program's own drawing (one with a colour of its own) puts its parts. */
struct ButtonFace {
    /** Inside the bevel; pressed, one pixel down and right, as the bevel suggests. */
    PixelRect caption;
    /** The focus mark, four pixels at the scale inside the face. */
    PixelRect focus;
};

ButtonFace buttonFace(const PixelRect& face, bool pressed, double scale) noexcept;

/** Whether a picture of 96-dpi pixels is smoothed at a scale: whole scales double pixels exactly. */
bool smoothsPicture(double scale) noexcept;

} // namespace velmora::toolkit::desktop
