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

} // namespace velmora::toolkit::desktop
