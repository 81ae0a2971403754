// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PictureBox.h"

#include <desktop/Faces.h>

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace velmora::toolkit::qt {

// Paints a picture unscaled from the top-left corner over a plain ground, and draws the style's
// focus rectangle on top while the box has the keyboard focus.
PictureBox::PictureBox(QImage picture, QColor background, QWidget* parent)
    : QWidget(parent)
    , picture_(std::move(picture))
    , background_(background)
{
    // The picture's pixels are 96-dpi pixels, which are Qt's device-independent ones.
    picture_.setDevicePixelRatio(1.0);
    setFocusPolicy(Qt::StrongFocus);
    // Qt clears nothing before a paint with this set, so paintEvent must cover the whole exposed
    // area itself, which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The ground stays visible beside a picture smaller than the box and through its transparent
    // pixels.
    painter.fillRect(event->rect(), background_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, desktop::smoothsPicture(devicePixelRatioF()));
    painter.drawImage(QPointF(0, 0), picture_);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = background_;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace velmora::toolkit::qt
