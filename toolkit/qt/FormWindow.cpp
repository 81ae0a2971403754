// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormWindow.h"

#include "ColourButton.h"
#include "EmbeddedContent.h"
#include "PictureBox.h"
#include "Twips.h"
#include "X11Frame.h"

#include <desktop/Placement.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <map>

namespace velmora::toolkit::qt {

namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QFont windowFont(const FontDescription& description)
{
    // A family the desktop lacks costs a fallback search through fontconfig at start-up, which
    // ends at its metric twin where there is one: so the twin is asked for by name instead.
    static const std::map<QString, QString> metricTwins = {
        { QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif") },
        { QStringLiteral("Arial"), QStringLiteral("Liberation Sans") },
        { QStringLiteral("Courier New"), QStringLiteral("Liberation Mono") },
    };
    QFont font;
    QString family = fromUtf8(description.family);
    if (const auto twin = metricTwins.find(family); twin != metricTwins.end()) {
        // The list as the desktop has it: asking by name would resolve the name through
        // fontconfig's aliases first.
        const QStringList families = QFontDatabase::families();
        if (!families.contains(family, Qt::CaseInsensitive) && families.contains(twin->second, Qt::CaseInsensitive))
            family = twin->second;
    }
    font.setFamily(family);
    font.setStyleHint(QFont::Serif);
    // Sized in pixels, not points, so that text keeps its place in a layout measured in twips.
    font.setPixelSize(qRound(description.points * twipsPerPoint / twipsPerPixel));
    font.setWeight(QFont::Weight(description.weight));
    font.setItalic(description.italic);
    font.setUnderline(description.underline);
    font.setStrikeOut(description.strikeOut);
    return font;
}

QString decodeText(const ControlDescription& control, const char* encoding)
{
    QFile file(fromUtf8(control.content));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Velmora: cannot read %s", control.content.c_str());
        return {};
    }
    QStringDecoder decoder(encoding);
    QString text = decoder(file.readAll());
    if (!decoder.isValid() || decoder.hasError())
        qWarning("Velmora: %s is not valid %s", control.content.c_str(), encoding);
    return text;
}

QString readText(const ControlDescription& control)
{
    const char* encoding = control.contentEncoding.empty() ? "UTF-8" : control.contentEncoding.c_str();
    // Decoded when the program was built, where it can be: no converter is loaded at start.
    QString text = embeddedText(control.content, encoding).value_or(QString());
    if (text.isNull())
        text = decodeText(control, encoding);
    // As stored, the last line end included; a Qt text document ends its lines with LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// By its name's suffix only: probing the content would load every image plugin there is.
QImage readPicture(const std::string& path)
{
    // Decoded when the program was built, where it can be: no image plugin is loaded at start.
    if (QImage embedded = embeddedPicture(path); !embedded.isNull())
        return embedded;
    const QString name = fromUtf8(path);
    QImageReader reader(name, QFileInfo(name).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    if (picture.isNull())
        qWarning("Velmora: cannot load the picture %s: %s", path.c_str(), qPrintable(reader.errorString()));
    return picture;
}

// The window description names content by its file's name; here it is compiled in as a resource.
std::string contentPath(const std::string& name)
{
    return ":/velmora/" + name;
}

QRect pixelRect(const ControlRecord& record)
{
    return toQRect(desktop::toPixelRect(record));
}

void setAccessibleTexts(QWidget* widget, const std::string& name, const std::string& description)
{
    if (!name.empty())
        widget->setAccessibleName(fromUtf8(name));
    if (!description.empty())
        widget->setAccessibleDescription(fromUtf8(description));
}

// Qt would present the window and the picture box as plain containers.
QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    if (auto* window = qobject_cast<FormWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    if (auto* picture = qobject_cast<PictureBox*>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    return nullptr;
}

} // namespace

FormWindow::FormWindow(ProgramDescription program, Options options)
    : QWidget(nullptr)
    , runtime_(std::move(program))
    , delivery_(runtime_, { [this] { bringUpToRecords(); }, [this](const RuntimeError& error) { report(error); } })
    , options_(options)
    , shown_(runtime_.form().records())
    , layers_(desktop::layersOf(runtime_.program().window))
{
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(factoryInstalled);
    build();
}

FormWindow::~FormWindow() = default;

void FormWindow::build()
{
    const WindowDescription& window = runtime_.program().window;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint;
    if (window.minimiseButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (window.maximiseButton)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    setObjectName(fromUtf8(window.name));
    setWindowTitle(fromUtf8(window.caption));
    setWindowIcon(QIcon(QPixmap::fromImage(readPicture(contentPath(window.icon)))));
    setAccessibleName(windowTitle());
    setAccessibleDescription(fromUtf8(window.accessibleDescription));
    const QSize client = toPixels(0, 0, window.clientWidth, window.clientHeight).size().toSize();
    if (window.resizable)
        resize(client);
    else
        setFixedSize(client);
    const QFont font = windowFont(window.font);
    // The window's font is the program's only one: as the application's too, no widget loads
    // the desktop's default font on its way to the window's.
    QApplication::setFont(font);
    setFont(font);
    background_ = toQColor(window.backColour);
    // The surface is painted whole from the records, so nothing need be cleared under it.
    setAttribute(Qt::WA_OpaquePaintEvent);

    const auto records = runtime_.form().records();
    widgets_.assign(records.size(), nullptr);
    timers_.assign(records.size(), nullptr);
    for (std::size_t i = 0; i < window.controls.size(); ++i) {
        const ControlDescription& control = window.controls[i];
        if (control.kind == ControlKind::Timer) {
            auto* timer = new QTimer(this);
            timer->setTimerType(Qt::PreciseTimer);
            timer->setInterval(control.intervalMs);
            if (options_.timerTicks)
                connect(timer, &QTimer::timeout, this, [this, name = control.name] { fireTimer(name); });
            timers_[i] = timer;
            if (control.enabled)
                timer->start();
        } else if (isWindowed(control.kind)) {
            QWidget* widget = createWidget(control, pixelRect(records[i]));
            widget->setVisible(control.visible);
            // Each one goes to the bottom, so the first described ends up in front.
            widget->lower();
            widgets_[i] = widget;
        }
    }
    for (std::size_t i = 1; i < layers_.tabOrder.size(); ++i)
        setTabOrder(widgets_[layers_.tabOrder[i - 1]], widgets_[layers_.tabOrder[i]]);
    if (!layers_.tabOrder.empty())
        widgets_[layers_.tabOrder.front()]->setFocus(Qt::OtherFocusReason);
}

QWidget* FormWindow::createWidget(const ControlDescription& control, const QRect& geometry)
{
    QWidget* widget = nullptr;
    switch (control.kind) {
    case ControlKind::PictureBox: {
        widget = new PictureBox(
            readPicture(contentPath(control.content)), toQColor(control.backColour.value_or(0xFFFFFF)), this);
        break;
    }
    case ControlKind::PushButton: {
        QPushButton* button = control.backColour
            ? new ColourButton(fromUtf8(control.caption), toQColor(*control.backColour), this)
            : new QPushButton(fromUtf8(control.caption), this);
        button->setAutoDefault(false);
        button->setDefault(false);
        connect(button, &QPushButton::clicked, this,
            [this, name = control.name, element = control.element.value_or(0)] { fireClick(name, element); });
        widget = button;
        break;
    }
    case ControlKind::TextBox: {
        auto* text = new QPlainTextEdit(this);
        // Placed before it gets its text, so that the text is laid out once, at its width.
        text->setGeometry(geometry);
        text->setTabChangesFocus(true);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        text->setWordWrapMode(QTextOption::WordWrap);
        // The sunken edge of a Windows text box, in the desktop palette's shades; Fusion's
        // styled panel would be a flat line.
        text->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        ControlDescription stored = control;
        stored.content = contentPath(control.content);
        text->setPlainText(readText(stored));
        // The text is read, never edited; the caret still moves for keyboard and screen readers.
        text->setReadOnly(true);
        text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        text->moveCursor(QTextCursor::Start);
        widget = text;
        break;
    }
    case ControlKind::Timer:
    case ControlKind::Shape:
    case ControlKind::Label:
        break;
    }
    widget->setGeometry(geometry);
    widget->setObjectName(
        fromUtf8(control.element ? control.name + "_" + std::to_string(*control.element) : control.name));
    setAccessibleTexts(widget, control.accessibleName, control.accessibleDescription);
    return widget;
}

void FormWindow::load()
{
    delivery_.load();
}

void FormWindow::showCentred()
{
    if (const QScreen* screen = this->screen()) {
        // In device pixels, where the frame's extents are; logical points keep the screen's origin.
        const QRect area = screen->availableGeometry();
        const QPoint origin = screen->geometry().topLeft();
        const qreal ratio = devicePixelRatioF();
        const auto device = [&](int logical, int from) { return from + qRound((logical - from) * ratio); };
        if (!runtime_.program().window.resizable)
            offerNoResizing(*this);
        const QMargins frame = frameExtentsBeforeMapping(*this).value_or(QMargins());
        const desktop::PixelPoint corner
            = desktop::centredFrameOrigin(qRound(width() * ratio) + frame.left() + frame.right(),
                qRound(height() * ratio) + frame.top() + frame.bottom(),
                { device(area.left(), origin.x()), device(area.top(), origin.y()), qRound(area.width() * ratio),
                    qRound(area.height() * ratio) });
        // The client area's own place, which the window manager keeps as it frames the window.
        const QPointF client(corner.x + frame.left(), corner.y + frame.top());
        setGeometry(QRect((origin + (client - origin) / ratio).toPoint(), size()));
    }
    show();
}

void FormWindow::fireClick(std::string_view control, std::int16_t element)
{
    delivery_.click(control, element);
}

void FormWindow::fireTimer(std::string_view timer)
{
    delivery_.tick(timer);
}

void FormWindow::bringUpToRecords()
{
    const auto records = runtime_.form().records();
    const desktop::Changes& changes = shown_.update(records);
    for (const desktop::Change& change : changes.controls) {
        const ControlRecord& now = records[change.index];
        if (QWidget* widget = widgets_[change.index]) {
            if (change.geometry)
                widget->setGeometry(pixelRect(now));
            if (change.visibility)
                widget->setVisible(now.visible);
        } else if (QTimer* timer = timers_[change.index]) {
            // Enabling a running timer keeps its period.
            if (now.enabled && !timer->isActive())
                timer->start();
            else if (!now.enabled)
                timer->stop();
        }
    }
    lastRepaint_ = toQRect(desktop::alignedRect(changes.repaint));
    if (!lastRepaint_.isEmpty())
        update(lastRepaint_);
}

void FormWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), background_);
    const auto& controls = runtime_.program().window.controls;
    for (const std::size_t i : layers_.drawnBackToFront) {
        const ControlRecord& record = shown_[i];
        if (!record.visible || !toQRectF(desktop::drawnBounds(record)).intersects(QRectF(event->rect())))
            continue;
        if (record.kind == ControlKind::Shape)
            drawShape(painter, record);
        else
            drawLabel(painter, record, controls[i]);
    }
}

void FormWindow::stopTimers()
{
    for (QTimer* timer : timers_) {
        if (timer)
            timer->stop();
    }
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // The program ends with its window: no tick may follow, whatever is still queued.
    stopTimers();
    QWidget::closeEvent(event);
}

void FormWindow::drawShape(QPainter& painter, const ControlRecord& record)
{
    const desktop::PixelCircle circle = desktop::shapeCircle(record);
    if (circle.diameter <= 0)
        return;
    circlePainter_.paint(painter, QPointF(circle.centreX, circle.centreY), circle.diameter, 1.0,
        toQColor(record.fillColour), palette().color(QPalette::WindowText));
}

void FormWindow::drawLabel(QPainter& painter, const ControlRecord& record, const ControlDescription& control) const
{
    const QRectF box = toPixels(record.left, record.top, record.width, record.height);
    if (control.backColour)
        painter.fillRect(box, toQColor(*control.backColour));
    if (control.caption.empty())
        return;
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, fromUtf8(control.caption));
}

void FormWindow::report(const RuntimeError& error)
{
    stopTimers();
    std::fprintf(stderr, "%s\n", desktop::errorLine(error).c_str());
    std::fflush(stderr);
    if (options_.errorBox)
        QMessageBox::critical(this, windowTitle(), fromUtf8(desktop::errorBoxText(error)));
    QCoreApplication::exit(runtimeErrorExitCode);
}

std::optional<std::size_t> FormWindow::indexOf(std::string_view name, std::optional<std::int16_t> element) const
{
    const auto records = runtime_.form().records();
    const auto found = std::find_if(records.begin(), records.end(),
        [&](const ControlRecord& record) { return record.name == name && record.element == element; });
    if (found == records.end())
        return std::nullopt;
    return std::size_t(found - records.begin());
}

QWidget* FormWindow::widget(std::string_view name, std::optional<std::int16_t> element) const
{
    const auto index = indexOf(name, element);
    return index ? widgets_[*index] : nullptr;
}

QTimer* FormWindow::timer(std::string_view name) const
{
    const auto index = indexOf(name, std::nullopt);
    return index ? timers_[*index] : nullptr;
}

} // namespace velmora::toolkit::qt
