// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>

namespace velmora::toolkit::qt {

/**
 * A push button whose face is painted in a colour of its own on every platform; native styles
 * would ignore a palette's button colour.
 */
class ColourButton final : public QPushButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColourButton)

public:
    ColourButton(const QString& caption, QColor face, QWidget* parent);

    QColor face() const noexcept { return face_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor face_;
};

} // namespace velmora::toolkit::qt
