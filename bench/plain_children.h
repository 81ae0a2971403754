// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The children of the plain Qt references' window, in Velmora's places and colours: the arrow
// picture, the Start button, the text box with the explanatory text and the title label.
#pragma once

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QWidget>

// Liberation Serif at 16 pixels, the application's font as Velmora's window font is.
inline void useWindowFont()
{
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(16);
    QApplication::setFont(font);
}

struct PlainChildren {
    QPushButton* start;
    QPlainTextEdit* text;
};

inline PlainChildren addPlainChildren(QWidget& window, const QPixmap& arrowPicture, const QString& explanation)
{
    auto* arrow = new QLabel(&window);
    arrow->setPixmap(arrowPicture);
    arrow->setAutoFillBackground(true);
    arrow->setPalette(QPalette(QColor(128, 255, 128)));
    arrow->setGeometry(224, 144, 47, 56);
    auto* start = new QPushButton(QStringLiteral("Старт"), &window);
    start->setGeometry(0, 8, 81, 25);
    QPalette green = start->palette();
    green.setColor(QPalette::Button, QColor(128, 255, 128));
    start->setPalette(green);
    auto* text = new QPlainTextEdit(&window);
    // Placed before it gets its text, so that the text is laid out once, at its width.
    text->setGeometry(8, 200, 441, 185);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    text->setPlainText(explanation);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    auto* title = new QLabel(QStringLiteral("Velmora"), &window);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setAutoFillBackground(true);
    title->setPalette(QPalette(QColor(255, 192, 128)));
    title->setGeometry(128, 0, 225, 25);
    return { start, text };
}

// Shown in the middle of the screen with the focus in the text box, as Velmora's window opens.
inline void showCentred(QWidget& window, QWidget& focus)
{
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    focus.setFocus();
}
