// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

class QPainter;

namespace velmora::toolkit::qt {

/**
 * Draws an antialiased disc with a ring of outline at sub-pixel precision, working out each
 * pixel's coverage from its distance to the centre. The circle changes every tick, and Qt's
 * general path rasterizer costs several times more than this for one circle.
 */
class CirclePainter final {
public:
    /** Centre, diameter and outline width in device-independent pixels. */
    void paint(QPainter& painter, QPointF centre, qreal diameter, qreal outlineWidth, QColor fill, QColor outline);

private:
    QImage buffer_; // reused from tick to tick
};

} // namespace velmora::toolkit::qt
