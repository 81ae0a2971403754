// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CircleRaster.h"

#include <algorithm>
#include <cmath>

namespace velmora::toolkit::desktop {

namespace {

std::uint32_t toRgb(ColourValue value)
{
    return ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
}

// Premultiplied ARGB from 0..256 weights of the fill and of the outline; their sum is the alpha.
inline std::uint32_t mix(std::uint32_t fill, std::uint32_t ring, unsigned fillWeight, unsigned ringWeight)
{
    const auto channel = [&](int shift) {
        return ((((fill >> shift) & 0xFFu) * fillWeight + ((ring >> shift) & 0xFFu) * ringWeight + 128u) >> 8) << shift;
    };
    const unsigned alpha = std::min(255u, ((fillWeight + ringWeight) * 255u + 128u) >> 8);
    return (alpha << 24) | channel(16) | channel(8) | channel(0);
}

inline float coverage(float reach)
{
    return std::clamp(reach, 0.0f, 1.0f);
}

} // namespace

const ArgbImage& CircleRaster::render(
    double cx, double cy, double diameter, double outlineWidth, ColourValue fill, ColourValue outline)
{
    const double radius = diameter / 2;
    if (!(radius > 0)) {
        image_.width = image_.height = 0;
        return image_;
    }
    const double innerRadius = std::max(0.0, radius - outlineWidth);
    const int left = int(std::floor(cx - radius - 0.5));
    const int top = int(std::floor(cy - radius - 0.5));
    const int width = int(std::ceil(cx + radius + 0.5)) - left;
    const int height = int(std::ceil(cy + radius + 0.5)) - top;
    image_.left = left;
    image_.top = top;
    image_.width = width;
    image_.height = height;
    image_.stride = width;
    if (image_.pixels.size() < std::size_t(width) * std::size_t(height))
        image_.pixels.resize(std::size_t(width) * std::size_t(height));

    const std::uint32_t fillRgb = toRgb(fill);
    const std::uint32_t ringRgb = toRgb(outline);
    const std::uint32_t solid = 0xFF000000u | fillRgb;
    // A pixel's coverage is taken as radius + 0.5 - distance from its centre, clamped to 0..1.
    const double outerReach = radius + 0.5;
    const double solidReach = innerRadius - 0.5;
    const float outerEdge = float(radius + 0.5);
    const float innerEdge = float(innerRadius + 0.5);
    const float offsetX = float(left + 0.5 - cx);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = image_.pixels.data() + std::size_t(y) * std::size_t(width);
        std::fill(row, row + width, 0u);
        const double dy = top + y + 0.5 - cy;
        if (std::abs(dy) >= outerReach)
            continue;
        const float dy2 = float(dy * dy);
        const double outerHalf = std::sqrt(outerReach * outerReach - dy * dy);
        const int first = std::max(0, int(std::floor(cx - outerHalf)) - left);
        const int last = std::min(width - 1, int(std::ceil(cx + outerHalf)) - left);
        // Pixels whose centres lie within solidReach of the centre are wholly fill.
        int solidFirst = last + 1;
        int solidLast = last;
        if (std::abs(dy) < solidReach) {
            const double solidHalf = std::sqrt(solidReach * solidReach - dy * dy);
            solidFirst = std::max(first, int(std::ceil(cx - solidHalf - 0.5)) - left);
            solidLast = std::min(last, int(std::floor(cx + solidHalf - 0.5)) - left);
            if (solidFirst <= solidLast)
                std::fill(row + solidFirst, row + solidLast + 1, solid);
            else
                solidFirst = solidLast + 1;
        }
        const auto edge = [&](int x) {
            const float dx = offsetX + float(x);
            const float distance = std::sqrt(dx * dx + dy2);
            const float outer = coverage(outerEdge - distance);
            if (outer <= 0)
                return;
            const float inner = std::min(outer, coverage(innerEdge - distance));
            const auto fillWeight = unsigned(inner * 256.0f + 0.5f);
            const auto ringWeight = unsigned(outer * 256.0f + 0.5f) - fillWeight;
            row[x] = mix(fillRgb, ringRgb, fillWeight, ringWeight);
        };
        for (int x = first; x < std::min(solidFirst, last + 1); ++x)
            edge(x);
        for (int x = std::max(solidLast + 1, solidFirst); x <= last; ++x)
            edge(x);
    }
    return image_;
}

void blendOnto(const ArgbImage& image, std::uint32_t* target, int width, int height, int stride) noexcept
{
    const int firstX = std::max(0, image.left);
    const int lastX = std::min(width, image.left + image.width);
    const int firstY = std::max(0, image.top);
    const int lastY = std::min(height, image.top + image.height);
    for (int y = firstY; y < lastY; ++y) {
        // Indexed from the start of the image's row: no address is formed outside it.
        const std::uint32_t* from = image.pixels.data() + std::size_t(y - image.top) * std::size_t(image.stride);
        std::uint32_t* to = target + std::size_t(y) * stride;
        for (int x = firstX; x < lastX; ++x) {
            const std::uint32_t source = from[x - image.left];
            const unsigned alpha = source >> 24;
            if (alpha == 0)
                continue;
            if (alpha == 255) {
                to[x] = source & 0x00FFFFFFu;
                continue;
            }
            const std::uint32_t below = to[x];
            const unsigned keep = 255 - alpha;
            const auto channel = [&](int shift) {
                const unsigned value = ((source >> shift) & 0xFFu) + (((below >> shift) & 0xFFu) * keep + 127u) / 255u;
                return std::min(255u, value) << shift;
            };
            to[x] = channel(16) | channel(8) | channel(0);
        }
    }
}

} // namespace velmora::toolkit::desktop
