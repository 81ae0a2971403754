// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <core/Numbers.h>
#include <desktop/Pixels.h>

#include <QColor>
#include <QRect>

namespace velmora::toolkit::qt {

// Converts rectangles and colours between the shared desktop code and Qt; coordinates pass through
// unchanged, so any scaling is the caller's task.
QRect toQRect(const desktop::PixelRect& area);
desktop::PixelRect toPixelRect(const QRect& area);
QColor toQColor(ColourValue value);
ColourValue toColourValue(const QColor& colour);

} // namespace velmora::toolkit::qt
