// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <Numbers.h>

#include <QColor>
#include <QRectF>

namespace velmora::toolkit::qt {

/** Twips per device-independent pixel: 1440 twips an inch over Qt's 96 pixels an inch. */
inline constexpr double twipsPerPixel = 15.0;
/** Twips per typographic point. */
inline constexpr double twipsPerPoint = 20.0;

QRectF toPixels(Twips left, Twips top, Twips width, Twips height);
QColor toQColor(ColourValue value);

} // namespace velmora::toolkit::qt
