// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Placement.h"

#include <algorithm>

namespace velmora::toolkit::desktop {

namespace {

// An odd leftover puts the extra pixel after the frame, as the desktops do.
int centredStart(int start, int areaLength, int frameLength) noexcept
{
    return start + std::max(0, (areaLength - frameLength) / 2);
}

} // namespace

PixelPoint centredFrameOrigin(int frameWidth, int frameHeight, const PixelRect& workArea) noexcept
{
    return { centredStart(workArea.left, workArea.width, frameWidth),
        centredStart(workArea.top, workArea.height, frameHeight) };
}

} // namespace velmora::toolkit::desktop
