// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QWidget>

namespace velmora::toolkit::qt {

/** A borderless box that shows its picture at the top-left corner, at the picture's own size. */
class PictureBox final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureBox)

public:
    PictureBox(QImage picture, QColor background, QWidget* parent);

    const QImage& picture() const noexcept { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    QColor background_;
};

} // namespace velmora::toolkit::qt
