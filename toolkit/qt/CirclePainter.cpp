// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CirclePainter.h"

#include "Twips.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace velmora::toolkit::qt {

void CirclePainter::paint(
    QPainter& painter, QPointF centre, qreal diameter, qreal outlineWidth, QColor fill, QColor outline)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    const desktop::ArgbImage& image = raster_.render(centre.x() * ratio, centre.y() * ratio, diameter * ratio,
        outlineWidth * ratio, toColourValue(fill), toColourValue(outline));
    if (image.empty())
        return;
    const QImage view(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
        qsizetype(image.stride) * 4, QImage::Format_ARGB32_Premultiplied);
    // Drawn one to one onto device pixels: the sub-pixel place is already in the coverage.
    const QRectF target(image.left / ratio, image.top / ratio, image.width / ratio, image.height / ratio);
    painter.drawImage(target, view, QRectF(0, 0, image.width, image.height));
}

} // namespace velmora::toolkit::qt
