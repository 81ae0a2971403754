// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Twips.h"

namespace velmora::toolkit::qt {

QRectF toPixels(Twips left, Twips top, Twips width, Twips height)
{
    return { left / twipsPerPixel, top / twipsPerPixel, width / twipsPerPixel, height / twipsPerPixel };
}

QColor toQColor(ColourValue value)
{
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

} // namespace velmora::toolkit::qt
