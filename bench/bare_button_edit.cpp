// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A second floor, built independently of Velmora's layout: a window of Velmora's size with only
// a push button and a plain text edit, both empty.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(461, 389);
    (new QPushButton(&window))->setGeometry(0, 8, 81, 25);
    (new QPlainTextEdit(&window))->setGeometry(8, 200, 441, 185);
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
