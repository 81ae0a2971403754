// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ColourButton.h"

#include "Convert.h"

#include <desktop/Faces.h>

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace velmora::toolkit::qt {

// Paints a push button by hand: a raised or sunken bevel filled with the button's own colour, then
// the caption, then the focus frame, the last two at places worked out by the shared face layout.
ColourButton::ColourButton(const QString& caption, QColor face, QWidget* parent)
    : QPushButton(caption, parent)
    , face_(face)
{
    // The bevel and its fill cover the whole rectangle, so Qt need not erase anything under them.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColourButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool sunken = isDown() || isChecked();
    const QBrush fill(face_);
    qDrawWinButton(&painter, rect(), palette(), sunken, &fill);
    // Qt scales the face by itself: its parts are in pixels at scale 1.
    const desktop::ButtonFace parts = desktop::buttonFace(toPixelRect(rect()), sunken, 1.0);
    // An inactive window still gets the Active shade; only disabling the button changes it.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(toQRect(parts.caption), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = toQRect(parts.focus);
        option.backgroundColor = face_;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace velmora::toolkit::qt
