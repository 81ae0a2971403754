// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The reference for Velmora's start-up on Qt: the same window with the same content, written in
// plain Qt 6 Widgets without the toolkit, as a Qt programmer minding the start would write it:
// the caption, icon and background, the Start button, the text box with the explanatory text,
// the arrow picture and the title label, in the same places and font; the content in the
// program's resources, in forms that need no image plugin and no text converter (plain_content).
#include "plain_children.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

// The background painted by the window alone: a palette would colour its children's parts too.
// As PNG, which Qt reads itself: with the format named and not probed for, no image plugin loads.
QPixmap picture(const QString& name)
{
    QImageReader reader(QStringLiteral(":/plain/") + name, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

class Window final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(128, 128, 255)); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    useWindowFont();

    Window window(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("www.velmora.example  Физика и астрономия"));
    window.setWindowIcon(QIcon(picture(QStringLiteral("velmora.png"))));
    window.setFixedSize(461, 389);
    window.setAttribute(Qt::WA_OpaquePaintEvent);

    QFile explanation(QStringLiteral(":/plain/explanation.txt"));
    const QString text = explanation.open(QIODevice::ReadOnly) ? QString::fromUtf8(explanation.readAll()) : QString();
    const PlainChildren children = addPlainChildren(window, picture(QStringLiteral("observer-arrow.png")), text);
    // The run's timer, made at start as Velmora's is, and started by a press.
    auto* timer = new QTimer(&window);
    timer->setInterval(100);
    QObject::connect(children.start, &QPushButton::clicked, timer, qOverload<>(&QTimer::start));
    showCentred(window, *children.text);
    return QApplication::exec();
}
