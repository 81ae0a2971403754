// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormWindow.h"

#include "ColourButton.h"
#include "Convert.h"
#include "EmbeddedContent.h"
#include "PictureBox.h"
#include "X11Frame.h"

#include <desktop/Fonts.h>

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
#include <QKeyEvent>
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
#include <iterator>
#include <utility>

namespace velmora::toolkit::qt {

namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QFont windowFont(const FontDescription& description, int pixels)
{
    // A family the desktop lacks costs a fallback search through fontconfig at start-up, which
    // ends at its metric twin where there is one: so the twin is asked for by name instead.
    QFont font;
    QString family = fromUtf8(description.family);
    if (const auto twin = desktop::metricTwin(description.family)) {
        // The list as the desktop has it: asking by name would resolve the name through
        // fontconfig's aliases first.
        const QStringList families = QFontDatabase::families();
        const QString twinFamily = QString::fromUtf8(twin->data(), qsizetype(twin->size()));
        if (!families.contains(family, Qt::CaseInsensitive) && families.contains(twinFamily, Qt::CaseInsensitive))
            family = twinFamily;
    }
    font.setFamily(family);
    font.setStyleHint(QFont::Serif);
    // Sized in pixels, not points, so that text keeps its place in a layout measured in twips.
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(description.weight));
    font.setItalic(description.italic);
    font.setUnderline(description.underline);
    font.setStrikeOut(description.strikeOut);
    return font;
}

std::optional<QString> decodeText(const std::string& path, const char* encoding)
{
    QFile file(fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringDecoder decoder(encoding);
    QString text = decoder(file.readAll());
    if (!decoder.isValid() || decoder.hasError())
        return std::nullopt;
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

desktop::PixelPoint screenOrigin(const QScreen& screen)
{
    return { screen.geometry().x(), screen.geometry().y() };
}

// The property that names the role of a widget standing for a control drawn on the surface.
constexpr char drawnRole[] = "velmoraDrawnRole";

// Qt would present the window, the picture box and the stand-ins as plain containers.
QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    static constexpr QAccessible::Role roles[] = { QAccessible::Graphic, QAccessible::Button, QAccessible::EditableText,
        QAccessible::StaticText }; // by desktop::AccessibleRole
    auto* widget = qobject_cast<QWidget*>(object);
    if (qobject_cast<FormWindow*>(object))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (qobject_cast<PictureBox*>(object))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (const QVariant role = object->property(drawnRole); widget && role.isValid())
        return new QAccessibleWidget(widget, roles[role.toInt()]);
    return nullptr;
}

} // namespace

desktop::KeyPress toolkitKey(const QKeyEvent& event)
{
    static constexpr std::pair<int, desktop::Key> keys[] = { { Qt::Key_Return, desktop::Key::Enter },
        { Qt::Key_Enter, desktop::Key::Enter }, { Qt::Key_Space, desktop::Key::Space },
        { Qt::Key_Tab, desktop::Key::Tab }, { Qt::Key_Backtab, desktop::Key::Tab } };
    const auto found = std::find_if(
        std::begin(keys), std::end(keys), [&event](const auto& key) { return key.first == event.key(); });
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return { .key = found != std::end(keys) ? found->second : desktop::Key::Other,
        .shift = event.key() == Qt::Key_Backtab || modifiers.testFlag(Qt::ShiftModifier),
        .control = modifiers.testFlag(Qt::ControlModifier),
        .alt = modifiers.testFlag(Qt::AltModifier),
        .meta = modifiers.testFlag(Qt::MetaModifier),
        .autoRepeat = event.isAutoRepeat() };
}

/** The host's desktop calls, done on this window's widgets and painter. */
class FormWindow::Binding final : public desktop::Desktop {
public:
    explicit Binding(FormWindow& window)
        : window_(window)
    {
    }

    QPainter* painter = nullptr; // while the window paints
    std::vector<QWidget*> children; // by control; nullptr where none
    std::vector<QTimer*> timers; // by control; made when first started
    std::vector<QWidget*> drawn; // in the place of the host's drawn items, which paint nothing
    mutable QMargins frame; // the frame the window manager will put around the window
    mutable std::optional<FrameQuestion> frameAsked; // asked ahead, while the window is built

    // Qt scales every widget and drawing by itself: the host works in device-independent pixels.
    double scale() const override { return 1.0; }
    double deviceRatio() const override { return window_.devicePixelRatioF(); }

    void createWindow(const WindowDescription& description) override
    {
        Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint;
        if (description.minimiseButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (description.maximiseButton)
            flags |= Qt::WindowMaximizeButtonHint;
        window_.setWindowFlags(flags);
        window_.setObjectName(fromUtf8(description.name));
        window_.setWindowTitle(fromUtf8(description.caption));
        window_.setWindowIcon(QIcon(QPixmap::fromImage(readPicture(contentPath(description.icon)))));
        window_.setAccessibleName(window_.windowTitle());
        window_.setAccessibleDescription(fromUtf8(description.accessibleDescription));
        // The surface is painted whole from the records, so nothing need be cleared under it.
        window_.setAttribute(Qt::WA_OpaquePaintEvent);
        children.assign(description.controls.size(), nullptr);
        timers.assign(description.controls.size(), nullptr);
    }
    // The widget itself is its owner's to delete; its children go with it.
    void destroyWindow() override { window_.hide(); }
    // Once: Qt scales the window by itself from then on.
    void applyScale(const desktop::ScaledWindow& scaled) override
    {
        const QSize client(scaled.client.width, scaled.client.height);
        if (scaled.window.resizable)
            window_.resize(client);
        else
            window_.setFixedSize(client);
        // The window manager answers while the desktop's fonts are read and the children made.
        frameAsked = askForFrame(window_, !scaled.window.resizable);
        const QFont font = windowFont(scaled.window.font, scaled.fontPixels);
        // The window's font is the program's only one: as the application's too, no widget loads
        // the desktop's default font on its way to the window's.
        QApplication::setFont(font);
        window_.setFont(font);
    }

    std::optional<std::string> text(const std::string& file, const std::string& encoding) override
    {
        const std::string path = contentPath(file);
        // Decoded when the program was built, where it can be: no converter is loaded at start.
        std::optional<QString> text = embeddedText(path, encoding);
        if (!text)
            text = decodeText(path, encoding.c_str());
        if (!text)
            return std::nullopt;
        return text->toStdString();
    }

    void createChild(const desktop::NewChild& newChild) override
    {
        const ControlDescription& control = newChild.control;
        const QRect geometry = toQRect(newChild.place);
        QWidget* widget = nullptr;
        switch (control.kind) {
        case ControlKind::PictureBox:
            widget = new PictureBox(readPicture(contentPath(control.content)), toQColor(newChild.background), &window_);
            break;
        case ControlKind::PushButton: {
            QPushButton* button = newChild.ownBackground
                ? new ColourButton(fromUtf8(control.caption), toQColor(newChild.background), &window_)
                : new QPushButton(fromUtf8(control.caption), &window_);
            button->setAutoDefault(false);
            button->setDefault(false);
            connect(button, &QPushButton::clicked, &window_,
                [this, index = newChild.index] { window_.host().click(index); });
            widget = button;
            break;
        }
        case ControlKind::TextBox: {
            const desktop::TextBoxKind& kind = newChild.textBox;
            auto* text = new QPlainTextEdit(&window_);
            // Placed before it gets its text, so that the text is laid out once, at its width.
            text->setGeometry(geometry);
            text->setVerticalScrollBarPolicy(kind.verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            text->setHorizontalScrollBarPolicy(
                kind.horizontalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            text->setLineWrapMode(kind.wrapAtBlanks ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            text->setWordWrapMode(QTextOption::WordWrap);
            // The sunken edge of a Windows text box, in the desktop palette's shades; Fusion's
            // styled panel would be a flat line.
            text->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
            text->setPlainText(fromUtf8(newChild.text));
            text->setReadOnly(kind.readOnly);
            // The caret still moves in a read-only text, for the keyboard and screen readers.
            if (kind.readOnly)
                text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
            if (kind.fromFirstLine)
                text->moveCursor(QTextCursor::Start);
            widget = text;
            break;
        }
        case ControlKind::Timer:
        case ControlKind::Shape:
        case ControlKind::Label:
            return; // drawn on the surface or not seen: no widget
        }
        widget->hide();
        widget->setGeometry(geometry);
        widget->setObjectName(
            fromUtf8(control.element ? control.name + "_" + std::to_string(*control.element) : control.name));
        const desktop::AccessibleItem accessible = window_.host().accessibleItem(newChild.index);
        if (!accessible.name.empty())
            widget->setAccessibleName(fromUtf8(accessible.name));
        if (!accessible.description.empty())
            widget->setAccessibleDescription(fromUtf8(accessible.description));
        // Keys reach the host before the widget's own handling.
        widget->installEventFilter(&window_);
        children[newChild.index] = widget;
    }
    void placeChild(std::size_t index, const desktop::PixelRect& place) override
    {
        if (QWidget* child = children[index])
            child->setGeometry(toQRect(place));
    }
    void showChild(std::size_t index, bool visible) override
    {
        if (QWidget* child = children[index])
            child->setVisible(visible);
    }
    void stackChildren(const std::vector<std::size_t>& frontToBack) override
    {
        // Each one goes to the bottom, so the first ends up in front.
        for (const std::size_t index : frontToBack) {
            if (QWidget* child = children[index])
                child->lower();
        }
    }
    void focusChild(std::size_t index) override
    {
        QWidget* child = children[index];
        if (!child)
            return;
        // The host moves the focus for Tab itself, where Qt would have marked a change by the
        // keyboard; without the mark the style draws no focus frame.
        window_.setAttribute(Qt::WA_KeyboardFocusChange);
        child->setFocus(Qt::TabFocusReason);
    }
    std::optional<std::size_t> focusedChild() const override
    {
        const QWidget* focus = window_.focusWidget();
        const auto found = std::find(children.begin(), children.end(), focus);
        if (!focus || found == children.end())
            return std::nullopt;
        return std::size_t(found - children.begin());
    }

    // Qt's monotonic clock, as its timers keep to it.
    desktop::TickSchedule::Clock::time_point now() const override { return desktop::TickSchedule::Clock::now(); }
    void startTimer(std::size_t index, std::chrono::milliseconds interval) override
    {
        QTimer*& timer = timers[index];
        if (!timer) {
            timer = new QTimer(&window_);
            timer->setObjectName(fromUtf8(window_.host().window().controls[index].name));
            // Kept to its grid of intervals by Qt, to the millisecond.
            timer->setTimerType(Qt::PreciseTimer);
            connect(timer, &QTimer::timeout, &window_, [this, index] { window_.host().timerWoke(index); });
        }
        timer->start(interval);
    }
    void stopTimer(std::size_t index) override
    {
        if (QTimer* timer = timers[index])
            timer->stop();
    }

    // For a screen reader, a widget in the place of each control drawn on the surface, below the others.
    void showDrawnItems(const std::vector<desktop::AccessibleItem>& items) override
    {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i == drawn.size()) {
                auto* standIn = new QWidget(&window_);
                standIn->setAttribute(Qt::WA_TransparentForMouseEvents);
                standIn->setProperty(drawnRole, int(items[i].role));
                standIn->setAccessibleName(fromUtf8(items[i].name));
                standIn->setAccessibleDescription(fromUtf8(items[i].description));
                standIn->lower();
                drawn.push_back(standIn);
            }
            drawn[i]->setGeometry(toQRect(items[i].place));
            drawn[i]->setVisible(items[i].visible);
        }
    }

    void invalidate(const desktop::PixelRect& area) override { window_.update(toQRect(area)); }
    void fill(const desktop::PixelRect& area, ColourValue colour) override
    {
        painter->fillRect(toQRect(area), toQColor(colour));
    }
    void drawCoverage(const desktop::ArgbImage& image) override
    {
        if (image.empty())
            return;
        const QImage view(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
            qsizetype(image.stride) * 4, QImage::Format_ARGB32_Premultiplied);
        // Drawn one to one onto device pixels: the sub-pixel place is already in the coverage.
        const qreal ratio = painter->device()->devicePixelRatioF();
        const QRectF target(image.left / ratio, image.top / ratio, image.width / ratio, image.height / ratio);
        painter->drawImage(target, view, QRectF(0, 0, image.width, image.height));
    }
    void drawCaption(const desktop::PixelRect& box, const std::string& caption, ColourValue colour) override
    {
        painter->setPen(toQColor(colour));
        painter->drawText(toQRect(box), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, fromUtf8(caption));
    }
    ColourValue systemColour(desktop::SystemColour role) const override
    {
        static constexpr QPalette::ColorRole roles[]
            = { QPalette::WindowText, QPalette::ButtonText, QPalette::Button, QPalette::Base }; // by SystemColour
        return toColourValue(window_.palette().color(roles[int(role)]));
    }

    desktop::FrameGeometry frameGeometry() const override
    {
        const QScreen* screen = window_.screen();
        if (!screen)
            return {};
        const qreal ratio = window_.devicePixelRatioF();
        // Asked again after the first time, as for another screen.
        const FrameQuestion asked = frameAsked ? *frameAsked : askForFrame(window_, !window_.host().window().resizable);
        frameAsked.reset();
        frame = frameExtents(asked).value_or(QMargins());
        return { .workArea
            = desktop::toDevicePixels(toPixelRect(screen->availableGeometry()), screenOrigin(*screen), ratio),
            .outer = { qRound(window_.width() * ratio) + frame.left() + frame.right(),
                qRound(window_.height() * ratio) + frame.top() + frame.bottom() } };
    }
    void showFrameAt(std::optional<desktop::PixelPoint> corner) override
    {
        if (const QScreen* screen = window_.screen(); corner && screen) {
            // The client area's own place, which the window manager keeps as it frames the window.
            const desktop::PixelPoint client
                = desktop::toLogicalPixels({ corner->x + frame.left(), corner->y + frame.top() }, screenOrigin(*screen),
                    window_.devicePixelRatioF());
            window_.setGeometry(QRect(QPoint(client.x, client.y), window_.size()));
        }
        window_.show();
    }

    void writeErrorLine(const std::string& line) override
    {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
    void showErrorBox(const std::string& caption, const std::string& text) override
    {
        QMessageBox::critical(&window_, fromUtf8(caption), fromUtf8(text));
    }
    void quit(int status) override { QCoreApplication::exit(status); }

private:
    FormWindow& window_;
};

FormWindow::FormWindow(ProgramDescription program)
    : QWidget(nullptr)
    , binding_(std::make_unique<Binding>(*this))
    , host_(std::make_unique<desktop::Host>(std::move(program), *binding_))
{
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(factoryInstalled);
    host_->build();
}

FormWindow::~FormWindow() = default;

void FormWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    binding_->painter = &painter;
    host_->paint(toPixelRect(event->rect()));
    binding_->painter = nullptr;
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    host_->close();
    QWidget::closeEvent(event);
}

void FormWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            host_->activated();
        else
            host_->deactivated();
    }
    QWidget::changeEvent(event);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        const auto& release = *static_cast<QKeyEvent*>(event);
        releasedKey_ = release.key();
        releasedAt_ = release.timestamp();
    }
    if (event->type() == QEvent::KeyPress) {
        const auto& keyEvent = *static_cast<QKeyEvent*>(event);
        desktop::KeyPress press = toolkitKey(keyEvent);
        press.autoRepeat = press.autoRepeat
            || (keyEvent.key() == releasedKey_ && keyEvent.timestamp() == releasedAt_ && releasedAt_ != 0);
        if (host_->key(press) == desktop::KeyResult::Taken)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::toolkit::qt
