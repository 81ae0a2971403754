// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace velmora::toolkit::desktop {

/** A rectangle in a desktop's pixels: a screen's work area or a window's outer frame. */
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/** Where both areas lie; empty (no width or height) where they do not meet. */
PixelRect intersected(const PixelRect& a, const PixelRect& b) noexcept;
/** The smallest area that holds both. */
PixelRect united(const PixelRect& a, const PixelRect& b) noexcept;

struct PixelPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

/**
 * Where the top-left corner of a window's outer frame goes so that the frame is centred on the
 * work area. A frame larger than the area keeps its top-left corner on it, so that the title bar
 * can still be reached.
 */
PixelPoint centredFrameOrigin(int frameWidth, int frameHeight, const PixelRect& workArea) noexcept;

/**
 * A screen's area in logical pixels as device pixels, where a desktop that scales drawing on top
 * (Qt) keeps the frame's extents: the screen's origin stays, the rest scales by the ratio, to the
 * nearest pixel.
 */
PixelRect toDevicePixels(const PixelRect& logical, PixelPoint screenOrigin, double ratio) noexcept;
/** A point in device pixels back in that screen's logical pixels, to the nearest. */
PixelPoint toLogicalPixels(PixelPoint device, PixelPoint screenOrigin, double ratio) noexcept;

} // namespace velmora::toolkit::desktop
