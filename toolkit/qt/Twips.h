// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <core/Numbers.h>
#include <desktop/Pixels.h>

#include <QColor>
#include <QRect>
#include <QRectF>

namespace velmora::toolkit::qt {

/** Twips per device-independent pixel: 1440 twips an inch over Qt's 96 pixels an inch. */
inline constexpr double twipsPerPixel = desktop::twipsPerPixel;
/** Twips per typographic point. */
inline constexpr double twipsPerPoint = desktop::twipsPerPoint;

QRectF toPixels(Twips left, Twips top, Twips width, Twips height);
QRectF toQRectF(const desktop::PixelRectF& area);
QRect toQRect(const desktop::PixelRect& area);
QColor toQColor(ColourValue value);
ColourValue toColourValue(const QColor& colour);

} // namespace velmora::toolkit::qt
