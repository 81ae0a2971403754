// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Surface.h"

#include "Page.h"

#include <algorithm>

namespace velmora::toolkit::web {

namespace {

// 0x00BBGGRR to the canvas's bytes red, green, blue, alpha.
constexpr std::uint32_t opaque(ColourValue colour) noexcept
{
    // The mask drops whatever the top byte held, so alpha is full for every input: pure red,
    // 0x000000FF, becomes 0xFF0000FF.
    return 0xFF000000u | (colour & 0xFFFFFFu);
}

} // namespace

// Starts over with opaque black and drops what was painted. The page is told the buffer's address
// again here because assign may move the pixels, and show() passes only a rectangle.
void Surface::resize(int width, int height)
{
    // A negative size becomes 0 before the casts to size_t, where it would turn into a huge count.
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(std::size_t(width_) * std::size_t(height_), 0xFF000000u);
    velmora_page_surface(pixels_.data(), width_, height_);
}

desktop::PixelRect Surface::clipped(const desktop::PixelRect& area) const noexcept
{
    const int left = std::clamp(area.left, 0, width_);
    const int top = std::clamp(area.top, 0, height_);
    // The lower bound is left, not 0, so the width never goes negative. On a surface 100 wide,
    // left -10 and width 30 give 0 to 20; left 120 gives an empty strip at 100.
    const int right = std::clamp(area.left + area.width, left, width_);
    const int bottom = std::clamp(area.top + area.height, top, height_);
    return { left, top, right - left, bottom - top };
}

void Surface::fill(const desktop::PixelRect& area, ColourValue colour)
{
    // Cutting first keeps the row pointers inside pixels_; an empty cut writes nothing.
    const desktop::PixelRect cut = clipped(area);
    for (int y = cut.top; y < cut.top + cut.height; ++y) {
        auto* row = pixels_.data() + std::size_t(y) * std::size_t(width_);
        std::fill(row + cut.left, row + cut.left + cut.width, opaque(colour));
    }
}

// Does no clipping, so the area must come from clipped(). A second call restores the order of the
// first.
void Surface::swapRedAndBlue(const desktop::PixelRect& area) noexcept
{
    for (int y = area.top; y < area.top + area.height; ++y) {
        auto* row = pixels_.data() + std::size_t(y) * std::size_t(width_);
        for (int x = area.left; x < area.left + area.width; ++x) {
            const std::uint32_t p = row[x];
            // Opaque either way: the blending leaves no alpha, and a canvas would weigh by it.
            row[x] = 0xFF000000u | (p & 0x0000FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
    }
}

void Surface::blend(const desktop::ArgbImage& image)
{
    const desktop::PixelRect area = clipped({ image.left, image.top, image.width, image.height });
    if (image.empty() || area.width <= 0 || area.height <= 0)
        return;
    // The coverage is blended onto 0x00RRGGBB, as on the desktops.
    swapRedAndBlue(area);
    // The image goes in uncut with the surface's size. Pixels outside the area are still in the
    // canvas's order, so only those inside it may be blended.
    desktop::blendOnto(image, pixels_.data(), width_, height_, width_);
    swapRedAndBlue(area);
}

void Surface::caption(const desktop::PixelRect& box, const std::string& text, ColourValue colour, int fontPixels)
{
    // The cut only decides whether to draw at all. The page gets the whole box, so a caption
    // partly off the surface stays centred on its full width.
    const desktop::PixelRect cut = clipped(box);
    if (cut.width <= 0 || cut.height <= 0)
        return;
    velmora_page_caption(box.left, box.top, box.width, box.height, text.c_str(), colour, fontPixels);
}

void Surface::show(const desktop::PixelRect& area)
{
    const desktop::PixelRect cut = clipped(area);
    if (cut.width <= 0 || cut.height <= 0)
        return;
    velmora_page_show_surface(cut.left, cut.top, cut.width, cut.height);
}

} // namespace velmora::toolkit::web
