// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/ShownWindow.h"
#include <animation/Doppler.h>
#include <app/VelmoraProgram.h>
#include <qt/Application.h>
#include <qt/FormWindow.h>

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include <memory>

using velmora::animation::AnimationState;
using velmora::toolkit::qt::FormWindow;

namespace {

const QColor windowBlue(128, 128, 255);
const QColor lightGreen(128, 255, 128);
const QColor titleOrange(255, 192, 128);

// Compares channel by channel; a tolerance of 0 asks for the same colour. Alpha is not looked at.
bool near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor& c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

} // namespace

/** The Velmora window on Qt's offscreen platform, at whatever QT_SCALE_FACTOR the run sets. */
class WindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FormWindow> window;
    // Filled by grab() in device pixels, and stale after a tick or a click until grab() is called
    // again.
    QImage picture;

    // A control with an element index is looked up as Command1_0, one without by its bare name. A
    // name with no widget gives null.
    QWidget* control(const char* name, std::optional<std::int16_t> element = {})
    {
        const QString objectName
            = element ? QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(*element) : QLatin1String(name);
        return window->findChild<QWidget*>(objectName);
    }
    // Takes a point in logical pixels, so a test reads the same spot at whatever scale: at a ratio
    // of 2, (300, 100) reads device pixel (600, 200). grab() must come first.
    QColor pixel(QPointF logical)
    {
        const QPoint device = (logical * picture.devicePixelRatio()).toPoint();
        return picture.pixelColor(device);
    }
    void grab() { picture = window->grab().toImage(); }
    // Feeds the ticks straight to the host, without the event loop or real time.
    void tick(int n)
    {
        for (int i = 0; i < n; ++i)
            velmora::tests::tick(*window);
    }
    const AnimationState& state() { return window->host().runtime().form().state<AnimationState>(); }
    // Refers into the window's runtime, so it must not be kept past cleanup().
    const velmora::toolkit::ControlRecord& shape() { return window->host().runtime().form().record("Shape1"); }
    bool running() { return window->host().timerRunning(velmora::tests::indexOf(*window, "Timer1")); }
    QTimer* timer() { return window->findChild<QTimer*>(QStringLiteral("Timer1")); }

private Q_SLOTS:
    // Runs before each test function and each data row, so no run carries over into the next; a
    // failed check here skips the function.
    void init()
    {
        window = velmora::tests::showVelmoraWindow();
        QVERIFY(window);
    }
    void cleanup() { window.reset(); }

    void hasAFixedClientAreaAndACloseButtonOnly()
    {
        QCOMPARE(window->size(), QSize(461, 389));
        // Equal minimum and maximum sizes leave the user nothing to resize.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        const Qt::WindowFlags flags = window->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(window->windowTitle(), QStringLiteral("www.velmora.example  Физика и астрономия"));
        QVERIFY(!window->windowIcon().isNull());
        // value(0) gives an invalid size for an empty list, so an icon with no sizes fails here
        // instead of reading out of range.
        QCOMPARE(window->windowIcon().availableSizes().value(0), QSize(32, 32));
    }

    void placesTheWindowedControlsAtTheirPixels()
    {
        QCOMPARE(control("Picture1")->geometry(), QRect(224, 144, 47, 56));
        QCOMPARE(control("Command1", 0)->geometry(), QRect(0, 8, 81, 25));
        QCOMPARE(control("Text1", 0)->geometry(), QRect(8, 200, 441, 185));
        QCOMPARE(static_cast<QPushButton*>(control("Command1", 0))->text(), QStringLiteral("Старт"));
    }

    void runsTheTimerAsAPreciseQtTimerWhileTheHostHasItRunning()
    {
        // No timer object yet or an idle one: both count as not running.
        QVERIFY(!timer() || !timer()->isActive());
        velmora::tests::clickStart(*window);
        // clickStart blocks the timer's signals, not the timer itself, so isActive() still shows
        // what the host asked for.
        QVERIFY(timer() && timer()->isActive());
        QCOMPARE(timer()->interval(), 100);
        QCOMPARE(timer()->timerType(), Qt::PreciseTimer);
        window->close();
        // Closing must stop the timer but leave the object there to be asked.
        QVERIFY(!timer()->isActive());
    }

    void wakesOnceATickOverAStretchOfARun()
    {
        if (window->devicePixelRatioF() != 1.0)
            QSKIP("the timer is the same at every scale");
        const std::size_t index = velmora::tests::indexOf(*window, "Timer1");
        // Clicks through the host rather than clickStart, which would block the timer's signals
        // and leave nothing to count.
        window->host().click(velmora::tests::indexOf(*window, "Command1", 0));
        // Counted by the program itself, however slowly the machine runs it.
        while (window->host().timerAccount(index).ticks < 3 && window->host().timerAccount(index).wakeUps < 100)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto account = window->host().timerAccount(index);
        // The loop also gives up at 100 wake-ups; if the ticks are not counted by then, this check
        // fails.
        QCOMPARE(account.ticks, 3);
        // One wake-up beyond the three ticks is allowed: 4 pass, 5 fail.
        QVERIFY2(account.wakeUps <= account.ticks + 1, qPrintable(QStringLiteral("%1 wake-ups").arg(account.wakeUps)));
    }

    void usesTheWindowFont()
    {
        // QFontInfo tells the font actually found, not the one asked for. 12 pt at 96 dpi is 12 *
        // 96 / 72 = 16 px.
        const QFontInfo info(control("Text1", 0)->font());
        QCOMPARE(info.pixelSize(), 16);
        QVERIFY2(
            info.family() == QLatin1String("Liberation Serif") || info.family() == QLatin1String("Times New Roman"),
            qPrintable(info.family()));
        QVERIFY(!info.italic());
    }

    void paintsTheBackgroundButtonAndTitleInTheirColours()
    {
        grab();
        QVERIFY2(near(pixel({ 300, 100 }), windowBlue, 0), qPrintable(describe(pixel({ 300, 100 }))));
        QVERIFY2(near(pixel({ 10, 14 }), lightGreen, 0), qPrintable(describe(pixel({ 10, 14 }))));
        QVERIFY2(near(pixel({ 135, 20 }), titleOrange, 0), qPrintable(describe(pixel({ 135, 20 }))));
        // The picture is a JPEG, whose compression may shift white slightly, hence the tolerance.
        QVERIFY2(near(pixel({ 240, 190 }), Qt::white, 8), "the arrow picture's white ground");
    }

    void showsNeitherTheCircleNorTheStripAtRest()
    {
        grab();
        // (20.5, 76.5) is the centre of the circle at its resting place: at 15 twips to the pixel
        // its 615 twips are 41 px from the left edge, and 1147.5 / 15 = 76.5.
        for (const QPointF point : { QPointF(20.5, 76.5), QPointF(16, 60), QPointF(16, 100), QPointF(38, 76) })
            QVERIFY2(near(pixel(point), windowBlue, 0), qPrintable(describe(pixel(point))));
        QVERIFY(!running());
    }

    void startShowsTheBlueCircleAtItsStart()
    {
        // A mouse click on the widget covers the path from the button to the host, which
        // clickStart leaves out.
        QTest::mouseClick(control("Command1", 0), Qt::LeftButton);
        QVERIFY(running());
        grab();
        QVERIFY2(near(pixel({ 20.5, 76.5 }), QColor(0, 0, 255), 0), qPrintable(describe(pixel({ 20.5, 76.5 }))));
        // The outline is dark, inside the 41-pixel circle; outside it the surface shows.
        QVERIFY(pixel({ 0.4, 76.5 }).lightness() < 120);
        QVERIFY(near(pixel({ 42.5, 76.5 }), windowBlue, 0));
        // The strip stays hidden.
        QVERIFY(near(pixel({ 16, 100 }), windowBlue, 0));
    }

    void startsWithTheFocusAtTheStartOfTheText()
    {
        auto* text = static_cast<QPlainTextEdit*>(control("Text1", 0));
        QCOMPARE(QApplication::focusWidget(), text);
        QCOMPARE(text->textCursor().position(), 0);
        QCOMPARE(text->verticalScrollBar()->value(), 0);
    }

    void tabCyclesTextButtonArrowAndShiftTabGoesBack()
    {
        QWidget* const forward[] = { control("Command1", 0), control("Picture1"), control("Text1", 0) };
        for (QWidget* expected : forward) {
            // Sent to whatever has the focus now, so a Tab that goes astray shows at that step.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        QWidget* const back[] = { control("Picture1"), control("Command1", 0), control("Text1", 0) };
        for (QWidget* expected : back) {
            // Qt reports Shift+Tab as Key_Backtab, so that is the key to send.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
    }

    void spaceOnTheFocusedButtonStartsARun()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control("Command1", 0));
        QTest::keyClick(control("Command1", 0), Qt::Key_Space);
        QVERIFY(running());
        QVERIFY(shape().visible);
    }

    void enterOnTheFocusedButtonStartsARun_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // Qt tells the main Enter key, Key_Return, from the keypad's, Key_Enter. A QPushButton
        // takes them by itself only when it is a default or auto-default button.
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
    void enterOnTheFocusedButtonStartsARun()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(control("Command1", 0), Qt::Key(key), modifiers);
        QVERIFY(running());
    }

    void enterInTheTextStartsNothing()
    {
        QTest::keyClick(control("Text1", 0), Qt::Key_Return);
        QTest::keyClick(control("Text1", 0), Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!running());
    }

    void clicksElsewhereStartNothing()
    {
        auto* text = static_cast<QPlainTextEdit*>(control("Text1", 0));
        // The title and the circle are drawn on the window's own surface, so these clicks go to
        // the window.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(240, 12)); // the title
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(20, 76)); // the hidden circle
        QTest::mouseClick(control("Picture1"), Qt::LeftButton, {}, QPoint(20, 20));
        // A scroll area gets its mouse events through its viewport.
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(!running());
        QVERIFY(!shape().visible);
    }

    void offersTheTextBoxMenuInBulgarian()
    {
        // Must come before the menu is made, as the entries get their translated text then.
        QVERIFY(velmora::toolkit::qt::installQtTranslations());
        auto* text = qobject_cast<QPlainTextEdit*>(control("Text1", 0));
        // The caller owns the menu.
        const std::unique_ptr<QMenu> menu(text->createStandardContextMenu());
        const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        int entries = 0;
        for (const QAction* action : menu->actions()) {
            // Separators carry no text to check.
            if (action->isSeparator())
                continue;
            ++entries;
            QVERIFY2(cyrillic.match(action->text()).hasMatch(), qPrintable(action->text()));
        }
        // An empty menu would pass the loop unchecked.
        QVERIFY(entries >= 2);
    }
    void holdsThirtyTwoLinesAsStoredAndScrollsToTheLast()
    {
        auto* text = static_cast<QPlainTextEdit*>(control("Text1", 0));
        const QTextDocument* document = text->document();
        // Each of the 32 lines ended, the last included: the caret reaches the empty place after it.
        QCOMPARE(text->toPlainText().count(QLatin1Char('\n')), 32);
        QVERIFY(text->toPlainText().endsWith(QStringLiteral(".\n")));
        // 32 line ends make 33 blocks, numbered 0 to 32, the last one empty.
        QCOMPARE(document->blockCount(), 33);
        QTextCursor end = text->textCursor();
        end.movePosition(QTextCursor::End);
        QCOMPARE(end.blockNumber(), 32);
        QVERIFY(end.block().text().isEmpty());
        QVERIFY(document->firstBlock().text().startsWith(QStringLiteral("Група американски учени")));
        QCOMPARE(document->findBlockByNumber(17).text(), QStringLiteral("Тема на проекта: Velmora."));
        QScrollBar* bar = text->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        // Probes 3 px above the bottom of the viewport: with the bar at its maximum, the last,
        // empty block must be in view there.
        const QTextCursor bottom = text->cursorForPosition(QPoint(5, text->viewport()->height() - 3));
        QCOMPARE(bottom.blockNumber(), 32);
        QCOMPARE(text->horizontalScrollBar()->isVisible(), false);
    }

    void carriesAccessibleNamesAndRoles()
    {
        // QAccessible keeps the interfaces it hands out, so they are not deleted here.
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(control("Command1", 0));
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Старт"));
        QAccessibleInterface* text = QAccessible::queryAccessibleInterface(control("Text1", 0));
        QCOMPARE(text->role(), QAccessible::EditableText);
        QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Обяснение"));
        QVERIFY(text->textInterface()->text(0, 5) == QStringLiteral("Група"));
        QAccessibleInterface* arrow = QAccessible::queryAccessibleInterface(control("Picture1"));
        QCOMPARE(arrow->role(), QAccessible::Graphic);
        QCOMPARE(arrow->text(QAccessible::Name), QStringLiteral("Наблюдател"));
        QVERIFY(!arrow->text(QAccessible::Description).isEmpty());
        QAccessibleInterface* form = QAccessible::queryAccessibleInterface(window.get());
        QCOMPARE(form->role(), QAccessible::Window);
        QCOMPARE(form->text(QAccessible::Name), window->windowTitle());
        // The three widgets and the title label drawn on the surface.
        QCOMPARE(form->childCount(), 4);
        QStringList labels;
        // Shows that the title is the one static text among the four children.
        for (int i = 0; i < form->childCount(); ++i) {
            if (form->child(i)->role() == QAccessible::StaticText)
                labels << form->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(labels, QStringList { QStringLiteral("Velmora") });
    }

    void drawsTheCircleWhereTheGeometryPutsItAtTickTwoHundredFifty()
    {
        velmora::tests::clickStart(*window);
        tick(250);
        grab();
        // Left 3250, top 90, 1365 x 2115 twips: centre (262.17, 76.5) px, diameter 91 px.
        const QColor fill(20, 250, 5);
        // Tick 250 is the turn: blue is 255 - 250 = 5, green 250, and red still at its floor of
        // 20.
        QVERIFY2(near(pixel({ 262.17, 76.5 }), fill, 0), qPrintable(describe(pixel({ 262.17, 76.5 }))));
        // The row through the centre, where the circle is widest. The scan keeps its outermost two
        // pixels that differ from the background by more than 40 in some channel, which leaves out
        // the faintest edge pixels.
        const int row = qRound(76.5 * picture.devicePixelRatio());
        int first = -1, last = -1;
        for (int x = 0; x < picture.width(); ++x) {
            if (!near(picture.pixelColor(x, row), windowBlue, 40)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        const double ratio = picture.devicePixelRatio();
        // last is inclusive, hence the + 1: at a ratio of 1, pixels 217 to 307 give a centre of
        // 262.5 and a diameter of 91.
        const double centre = (first + last + 1) / 2.0 / ratio;
        const double diameter = (last + 1 - first) / ratio;
        QVERIFY2(std::abs(centre - 262.17) <= 0.5, qPrintable(QString::number(centre)));
        QVERIFY2(std::abs(diameter - 91) <= 1.0, qPrintable(QString::number(diameter)));
    }

    void cutsTheCircleOffAtTheRightEdgeLateInARun()
    {
        velmora::tests::clickStart(*window);
        tick(470);
        grab();
        // At tick 470 left is 6110 and width 705, so the circle ends at 6815 twips, 454.3 px,
        // short of 460.
        QVERIFY(near(pixel({ 460, 76.5 }), windowBlue, 0));
        // Adds to the 470 already fed, reaching tick 500.
        tick(30);
        grab();
        // Tick 500: 6500 to 7115 twips across, beyond the 6915-twip client width.
        QVERIFY2(near(pixel({ 460, 76.5 }), QColor(250, 5, 0), 0), qPrintable(describe(pixel({ 460, 76.5 }))));
    }

    void drawsNothingOfTheCircleAfterTheLastTick()
    {
        grab();
        // Keeps its own picture: the next grab() replaces the member and leaves this one as it
        // was.
        const QImage rest = picture;
        velmora::tests::clickStart(*window);
        // Tick 501 ends the run and hides the circle, so the whole window must look as it did
        // before Start.
        tick(501);
        QVERIFY(!running());
        grab();
        QCOMPARE(picture, rest);
    }
};

// Widgets need a QApplication, which this main makes; the platform and the scale come from the
// environment.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
