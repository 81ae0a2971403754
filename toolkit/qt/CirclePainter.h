// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <desktop/CircleRaster.h>

#include <QColor>
#include <QPointF>

class QPainter;

namespace velmora::toolkit::qt {

/** Draws the shared antialiased circle one to one onto the painter's device pixels. */
class CirclePainter final {
public:
    /** Centre, diameter and outline width in device-independent pixels. */
    void paint(QPainter& painter, QPointF centre, qreal diameter, qreal outlineWidth, QColor fill, QColor outline);

private:
    desktop::CircleRaster raster_;
};

} // namespace velmora::toolkit::qt
