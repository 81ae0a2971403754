// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The reference for Velmora's CPU over a run on Qt: a plain Qt 6 Widgets window, written without
// the toolkit, with the same content (caption, icon, background, the Start button, the text box
// with the explanatory text, the arrow picture and the title label, in the same places and font),
// and the same circle moved, resized and recoloured by a 100 ms QTimer for 501 ticks, repainting
// only the area it leaves and the area it takes.
#include "plain_children.h"

#include <QApplication>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QStringDecoder>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const QString content = QStringLiteral(VELMORA_CONTENT_DIR "/");

class Window final : public QWidget {
public:
    Window()
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(100);
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
    }

    void start()
    {
        const QRect was = bounds();
        tick_ = 0;
        shown_ = true;
        timer_.start();
        update(was.united(bounds()));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(128, 128, 255));
        if (!shown_)
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(colour_);
        // The outline's pixel inside the disc's edge.
        const double r = diameter() / 2;
        painter.drawEllipse(QPointF(centreX(), 76.5), r - 0.5, r - 0.5);
    }

private:
    // In twips, as the window is laid out: 15 to a pixel.
    double width() const { return tick_ <= 250 ? 615 + 3 * tick_ : 2115 - 3 * tick_; }
    double diameter() const { return width() / 15; }
    double centreX() const { return (13 * tick_ + width() / 2) / 15; }
    QRect bounds() const
    {
        if (!shown_)
            return {};
        // Antialiasing may touch the pixel next to the outline.
        const double reach = diameter() / 2 + 1;
        const int left = int(std::floor(centreX() - reach)), top = int(std::floor(76.5 - reach));
        return QRect(QPoint(left, top), QPoint(int(std::ceil(centreX() + reach)) - 1, int(std::ceil(76.5 + reach)) - 1));
    }
    void step()
    {
        const QRect was = bounds();
        ++tick_;
        if (tick_ > 500) {
            timer_.stop();
            shown_ = false;
            colour_ = QColor(0, 0, 255);
        } else {
            const int blue = std::max(0, 255 - tick_);
            const int red = std::clamp(tick_ - 250, 20, 255);
            colour_ = QColor(red, blue > 0 ? 255 - blue : 255 - red, blue);
        }
        update(was.united(bounds()));
    }

    QTimer timer_;
    int tick_ = 0;
    bool shown_ = false;
    QColor colour_ { 0, 0, 255 };
};

QString explanation()
{
    QFile file(content + QStringLiteral("explanation.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decoder("windows-1251");
    return decoder(file.readAll());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    useWindowFont();
    Window window;
    window.setWindowTitle(QStringLiteral("www.velmora.example  Физика и астрономия"));
    window.setWindowIcon(QIcon(content + QStringLiteral("velmora.png")));
    window.setFixedSize(461, 389);

    const PlainChildren children
        = addPlainChildren(window, QPixmap(content + QStringLiteral("observer-arrow.jpg")), explanation());
    QObject::connect(children.start, &QPushButton::clicked, &window, [&window] { window.start(); });
    showCentred(window, *children.text);
    return QApplication::exec();
}
