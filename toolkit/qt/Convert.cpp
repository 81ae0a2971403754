// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Convert.h"

namespace velmora::toolkit::qt {

// Translates rectangles and colours between Qt's types and the shared ones, without scaling.
QRect toQRect(const desktop::PixelRect& area)
{
    return { area.left, area.top, area.width, area.height };
}

desktop::PixelRect toPixelRect(const QRect& area)
{
    return { area.x(), area.y(), area.width(), area.height() };
}

QColor toQColor(ColourValue value)
{
    // Red sits in the lowest byte: 0x0000FF gives red 255, green 0, blue 0.
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

ColourValue toColourValue(const QColor& colour)
{
    // Alpha is dropped, so a translucent colour comes back opaque.
    return packColour(std::int16_t(colour.red()), std::int16_t(colour.green()), std::int16_t(colour.blue()));
}

} // namespace velmora::toolkit::qt
