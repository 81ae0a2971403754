// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Pixels.h"

#include <algorithm>
#include <cmath>

namespace velmora::toolkit::desktop {

// Turns twips and points into pixels at a scale. Control geometry goes through one fractional
// conversion, and rounding comes last: to the nearest pixel for a window of its own, outwards for
// an area that must be covered. Nothing is kept between calls, so a new scale needs only the same
// calls again.
PixelRectF toPixels(Twips left, Twips top, Twips width, Twips height, double scale) noexcept
{
    const double perTwip = scale / twipsPerPixel;
    return { left * perTwip, top * perTwip, width * perTwip, height * perTwip };
}

PixelRectF toPixels(const ControlRecord& record, double scale) noexcept
{
    return toPixels(record.left, record.top, record.width, record.height, scale);
}

PixelRect toPixelRect(const ControlRecord& record, double scale) noexcept
{
    const PixelRectF area = toPixels(record, scale);
    const int left = int(std::lround(area.left));
    const int top = int(std::lround(area.top));
    // The size is the difference of the rounded edges. At scale 1, 100 twips starting at 100 run
    // from 6.67 to 13.33, so from 7 to 13, and a neighbour starting at 200 also begins at 13.
    return { left, top, int(std::lround(area.right())) - left, int(std::lround(area.bottom())) - top };
}

PixelRect alignedRect(const PixelRectF& area) noexcept
{
    if (area.empty())
        return {};
    const int left = int(std::floor(area.left));
    const int top = int(std::floor(area.top));
    return { left, top, int(std::ceil(area.right())) - left, int(std::ceil(area.bottom())) - top };
}

PixelRectF united(const PixelRectF& a, const PixelRectF& b) noexcept
{
    // An empty area may stand at 0, 0, and its corner would stretch the result to there.
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const double left = std::min(a.left, b.left);
    const double top = std::min(a.top, b.top);
    return { left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top };
}

int pointsToPixels(double points, double scale) noexcept
{
    // Rounds once, after scaling: 8 points at 1.5 give 16, where rounding to 11 first would give
    // 17.
    return int(std::lround(points * twipsPerPoint / twipsPerPixel * scale));
}

PixelCircle shapeCircle(const ControlRecord& record, double scale) noexcept
{
    const PixelRectF box = toPixels(record, scale);
    return { box.left + box.width / 2, box.top + box.height / 2, std::min(box.width, box.height) };
}

PixelRectF drawnBounds(const ControlRecord& record, double scale) noexcept
{
    if (!record.visible)
        return {};
    if (record.kind != ControlKind::Shape)
        return toPixels(record, scale);
    const PixelCircle circle = shapeCircle(record, scale);
    // Antialiasing may touch the pixel next to the outline.
    const double reach = circle.diameter / 2 + 1;
    // A box of 40 by 20 pixels gives diameter 20, reach 11 and a square of 22.
    return { circle.centreX - reach, circle.centreY - reach, 2 * reach, 2 * reach };
}

} // namespace velmora::toolkit::desktop
