// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Placement.h"

#include <algorithm>
#include <cmath>

namespace velmora::toolkit::desktop {

namespace {

// An odd leftover puts the extra pixel after the frame, as the desktops do.
int centredStart(int start, int areaLength, int frameLength) noexcept
{
    // A frame of 1000 on an area of 800 would start 100 before it; the lower bound of 0 keeps it
    // at the area's start.
    return start + std::max(0, (areaLength - frameLength) / 2);
}

int scaled(int length, double ratio) noexcept
{
    return int(std::lround(length * ratio));
}

} // namespace

PixelRect intersected(const PixelRect& a, const PixelRect& b) noexcept
{
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    const int right = std::min(a.left + a.width, b.left + b.width);
    const int bottom = std::min(a.top + a.height, b.top + b.height);
    // Areas apart give a negative difference: spans 0 to 10 and 20 to 30 have left 20 and right
    // 10, which becomes width 0.
    return { left, top, std::max(0, right - left), std::max(0, bottom - top) };
}

// Unlike the union of fractional areas, this one does not skip an empty rectangle: its corner
// still counts.
PixelRect united(const PixelRect& a, const PixelRect& b) noexcept
{
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return { left, top, right - left, bottom - top };
}

PixelPoint centredFrameOrigin(int frameWidth, int frameHeight, const PixelRect& workArea) noexcept
{
    return { centredStart(workArea.left, workArea.width, frameWidth),
        centredStart(workArea.top, workArea.height, frameHeight) };
}

PixelRect toDevicePixels(const PixelRect& logical, PixelPoint screenOrigin, double ratio) noexcept
{
    // Only the distance from the screen's origin scales: with origin 1920 and ratio 1.5, a left of
    // 2020 becomes 1920 + 150 = 2070.
    return { screenOrigin.x + scaled(logical.left - screenOrigin.x, ratio),
        screenOrigin.y + scaled(logical.top - screenOrigin.y, ratio), scaled(logical.width, ratio),
        scaled(logical.height, ratio) };
}

PixelPoint toLogicalPixels(PixelPoint device, PixelPoint screenOrigin, double ratio) noexcept
{
    // The inverse of the step above, so 2070 comes back as 2020. The ratio divides and must not be
    // zero.
    return { int(std::lround(screenOrigin.x + (device.x - screenOrigin.x) / ratio)),
        int(std::lround(screenOrigin.y + (device.y - screenOrigin.y) / ratio)) };
}

} // namespace velmora::toolkit::desktop
