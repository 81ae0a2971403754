// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for a Qt 6 Widgets program: a window of Velmora's size with widgets of the same
// seven kinds at the same places, and no content: no text, no picture, no icon.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window.setFixedSize(461, 389);
    (new QLabel(&window))->setGeometry(224, 144, 47, 56);
    (new QPushButton(&window))->setGeometry(0, 8, 81, 25);
    new QTimer(&window);
    (new QPlainTextEdit(&window))->setGeometry(8, 200, 441, 185);
    (new QWidget(&window))->setGeometry(0, 56, 41, 41);
    (new QLabel(&window))->setGeometry(8, 48, 17, 57);
    (new QLabel(&window))->setGeometry(128, 0, 225, 25);
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
