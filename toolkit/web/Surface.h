// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <core/Numbers.h>
#include <desktop/CircleRaster.h>
#include <desktop/Placement.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::toolkit::web {

/**
 * The window's surface as the page's canvas holds it, kept in device pixels here: painted here,
 * the circle blended onto it with the desktop builds' coverage, and only the painted area copied
 * to the canvas. The canvas is never read back.
 */
class Surface final {
public:
    /** A surface of that many device pixels, its pixels undefined until painted. */
    void resize(int width, int height);
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }

    void fill(const desktop::PixelRect& area, ColourValue colour);
    void blend(const desktop::ArgbImage& image);
    /** A caption centred across the box from its top, drawn by the page in the window's font. */
    void caption(const desktop::PixelRect& box, const std::string& text, ColourValue colour, int fontPixels);
    /** Copies the area to the canvas. */
    void show(const desktop::PixelRect& area);

    /** The area within the surface. */
    desktop::PixelRect clipped(const desktop::PixelRect& area) const noexcept;

private:
    void swapRedAndBlue(const desktop::PixelRect& area) noexcept;

    std::vector<std::uint32_t> pixels_; // 0xAABBGGRR words, as the canvas holds its bytes
    int width_ = 0;
    int height_ = 0;
};

} // namespace velmora::toolkit::web
