// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Twips.h"

namespace velmora::toolkit::qt {

// Converts the toolkit's measures and colours to Qt's types and back; the arithmetic on twips is
// left to the desktop code.
QRectF toPixels(Twips left, Twips top, Twips width, Twips height)
{
    return toQRectF(desktop::toPixels(left, top, width, height));
}

QRectF toQRectF(const desktop::PixelRectF& area)
{
    return { area.left, area.top, area.width, area.height };
}

QRect toQRect(const desktop::PixelRect& area)
{
    return { area.left, area.top, area.width, area.height };
}

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. Bits above the lower 24 are
// ignored.
QColor toQColor(ColourValue value)
{
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

ColourValue toColourValue(const QColor& colour)
{
    return packColour(std::int16_t(colour.red()), std::int16_t(colour.green()), std::int16_t(colour.blue()));
}

} // namespace velmora::toolkit::qt
