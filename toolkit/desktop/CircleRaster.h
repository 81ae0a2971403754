// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <core/Numbers.h>

#include <cstdint>
#include <vector>

namespace velmora::toolkit::desktop {

/** Premultiplied 0xAARRGGBB pixels placed at (left, top) in device pixels, row after row. */
struct ArgbImage {
    std::vector<std::uint32_t> pixels;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int stride = 0; // pixels from one row to the next

    bool empty() const noexcept { return width <= 0 || height <= 0; }
    std::uint32_t at(int x, int y) const noexcept { return pixels[std::size_t(y - top) * stride + (x - left)]; }
};

/**
 * An antialiased disc with a ring of outline at sub-pixel precision, each pixel's coverage
 * worked out from its distance to the centre. The circle changes every tick, and a general path
 * rasterizer costs several times more than this for one circle.
 */
class CircleRaster final {
public:
    /** Centre, diameter and outline width in device pixels; valid until the next call. */
    const ArgbImage& render(
        double centreX, double centreY, double diameter, double outlineWidth, ColourValue fill, ColourValue outline);

private:
    ArgbImage image_; // its pixels reused from tick to tick
};

/**
 * Draws the image over 0x00RRGGBB pixels whose top-left pixel is (0, 0), cut to their size;
 * stride in pixels.
 */
void blendOnto(const ArgbImage& image, std::uint32_t* target, int width, int height, int stride) noexcept;

} // namespace velmora::toolkit::desktop
