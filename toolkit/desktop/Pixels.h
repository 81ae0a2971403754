// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Placement.h"

#include <core/FormRuntime.h>

namespace velmora::toolkit::desktop {

/** Twips per pixel at 96 dots per inch, the scale 1 of every desktop. */
inline constexpr double twipsPerPixel = 15.0;
/** Twips per typographic point. */
inline constexpr double twipsPerPoint = 20.0;

/** A rectangle in pixels with sub-pixel precision; empty when either side is not positive. */
struct PixelRectF {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    bool empty() const noexcept { return width <= 0 || height <= 0; }
    double right() const noexcept { return left + width; }
    double bottom() const noexcept { return top + height; }

    friend bool operator==(const PixelRectF&, const PixelRectF&) = default;
};

/** Twips to pixels at a scale: 1 at 96 dots per inch, 2 at 192. */
PixelRectF toPixels(Twips left, Twips top, Twips width, Twips height, double scale = 1.0) noexcept;
PixelRectF toPixels(const ControlRecord& record, double scale = 1.0) noexcept;

/** Whole pixels for a window of its own: each edge to the nearest pixel, so neighbours meet. */
PixelRect toPixelRect(const ControlRecord& record, double scale = 1.0) noexcept;

/** The smallest whole-pixel rectangle that holds the area. */
PixelRect alignedRect(const PixelRectF& area) noexcept;

/** Both areas together; an empty one adds nothing. */
PixelRectF united(const PixelRectF& a, const PixelRectF& b) noexcept;

/** A length in points as whole pixels at a scale. */
int pointsToPixels(double points, double scale = 1.0) noexcept;

/** A circle in pixels with sub-pixel precision; nothing to draw when its diameter is not positive. */
struct PixelCircle {
    double centreX = 0;
    double centreY = 0;
    double diameter = 0;
};

/** A shape's circle at a scale: centred in the shape's box, its diameter the box's smaller side. */
PixelCircle shapeCircle(const ControlRecord& record, double scale = 1.0) noexcept;

/**
 * What a drawn control may touch on the window's surface, in pixels at a scale: nothing while
 * hidden; a shape's circle, centred in its box, with a pixel's margin for the antialiased edge.
 */
PixelRectF drawnBounds(const ControlRecord& record, double scale = 1.0) noexcept;

} // namespace velmora::toolkit::desktop
