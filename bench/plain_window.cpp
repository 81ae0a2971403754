// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The reference for Velmora's start-up on Qt: the same window with the same content, written in
// plain Qt 6 Widgets without the toolkit, as a Qt programmer minding the start would write it:
// the caption, icon and background, the Start button, the text box with the explanatory text,
// the arrow picture and the title label, in the same places and font; the content in the
// program's resources, in forms that need no image plugin and no text converter (plain_content).
#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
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
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(16);
    QApplication::setFont(font);

    Window window(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint);
    window.setWindowTitle(QStringLiteral("www.velmora.example  Физика и астрономия"));
    window.setWindowIcon(QIcon(picture(QStringLiteral("velmora.png"))));
    window.setFixedSize(461, 389);
    window.setAttribute(Qt::WA_OpaquePaintEvent);

    auto* arrow = new QLabel(&window);
    arrow->setPixmap(picture(QStringLiteral("observer-arrow.png")));
    arrow->setAutoFillBackground(true);
    arrow->setPalette(QPalette(QColor(128, 255, 128)));
    arrow->setGeometry(224, 144, 47, 56);
    auto* start = new QPushButton(QStringLiteral("Старт"), &window);
    start->setGeometry(0, 8, 81, 25);
    QPalette green = start->palette();
    green.setColor(QPalette::Button, QColor(128, 255, 128));
    start->setPalette(green);
    // The run's timer, made at start as Velmora's is, and started by a press.
    auto* timer = new QTimer(&window);
    timer->setInterval(100);
    QObject::connect(start, &QPushButton::clicked, timer, qOverload<>(&QTimer::start));
    auto* text = new QPlainTextEdit(&window);
    // Placed before it gets its text, so that the text is laid out once, at its width.
    text->setGeometry(8, 200, 441, 185);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    QFile explanation(QStringLiteral(":/plain/explanation.txt"));
    if (explanation.open(QIODevice::ReadOnly))
        text->setPlainText(QString::fromUtf8(explanation.readAll()));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    auto* title = new QLabel(QStringLiteral("Velmora"), &window);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setAutoFillBackground(true);
    title->setPalette(QPalette(QColor(255, 192, 128)));
    title->setGeometry(128, 0, 225, 25);

    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    text->setFocus();
    return QApplication::exec();
}
