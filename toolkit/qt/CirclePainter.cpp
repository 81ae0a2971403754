// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CirclePainter.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velmora::toolkit::qt {

namespace {

// Premultiplied ARGB from 0..256 weights of the fill and of the outline; their sum is the alpha.
inline QRgb mix(QRgb fill, QRgb ring, unsigned fillWeight, unsigned ringWeight)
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

void CirclePainter::paint(
    QPainter& painter, QPointF centre, qreal diameter, qreal outlineWidth, QColor fill, QColor outline)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    const double cx = centre.x() * ratio;
    const double cy = centre.y() * ratio;
    const double radius = diameter * ratio / 2;
    if (radius <= 0)
        return;
    const double innerRadius = std::max(0.0, radius - outlineWidth * ratio);
    const int left = int(std::floor(cx - radius - 0.5));
    const int top = int(std::floor(cy - radius - 0.5));
    const int width = int(std::ceil(cx + radius + 0.5)) - left;
    const int height = int(std::ceil(cy + radius + 0.5)) - top;
    if (buffer_.width() < width || buffer_.height() < height) {
        buffer_ = QImage(
            std::max(width, buffer_.width()), std::max(height, buffer_.height()), QImage::Format_ARGB32_Premultiplied);
    }

    const QRgb fillRgb = fill.rgb();
    const QRgb ringRgb = outline.rgb();
    const QRgb solid = 0xFF000000u | fillRgb;
    // A pixel's coverage is taken as radius + 0.5 - distance from its centre, clamped to 0..1.
    const double outerReach = radius + 0.5;
    const double solidReach = innerRadius - 0.5;
    const float outerEdge = float(radius + 0.5);
    const float innerEdge = float(innerRadius + 0.5);
    const float offsetX = float(left + 0.5 - cx);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(buffer_.scanLine(y));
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
    // Drawn one to one onto device pixels: the sub-pixel place is already in the coverage.
    const QRectF target(left / ratio, top / ratio, width / ratio, height / ratio);
    painter.drawImage(target, buffer_, QRectF(0, 0, width, height));
}

} // namespace velmora::toolkit::qt
