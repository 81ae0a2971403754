// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Qt binding alone, on the fixture window: keys only mapped onto the host's, the focus given
// back on activation, and what a screen reader finds of the controls drawn on the surface.
#include <desktop/tests/FixtureWindow.h>
#include <qt/FormWindow.h>

#include <QAccessible>
#include <QKeyEvent>
#include <QPushButton>
#include <QtTest>

using namespace velmora::toolkit;

// Checks the Qt binding in three tests run by QtTest. The key test is driven by a table: its _data
// slot fills the rows, and the test slot runs once for each, with no window made. The other two
// build a FormWindow from the fixture program and start its host before they look at the widgets
// or the accessibility tree. The declaration here lets a column of the table hold a desktop::Key.
Q_DECLARE_METATYPE(desktop::Key)

class QtBindingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keysAreOnlyMapped_data();
    void keysAreOnlyMapped();
    void theDrawnLabelsAreChildrenOfTheWindowForAScreenReader();
    void reactivatedTheWindowGivesTheFocusBackWhereItWas();
};

void QtBindingTest::keysAreOnlyMapped_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<desktop::Key>("expected");
    QTest::addColumn<QString>("held"); // s, c, a, m: shift, control, alt, meta as the host is told
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << false << desktop::Key::Enter << "";
    // The keypad modifier has no letter in the last column: the host is told of plain Enter,
    // whichever of the two keys it was.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << desktop::Key::Enter
                                  << "";
    QTest::newRow("Ctrl+keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier | Qt::ControlModifier) << false
                                       << desktop::Key::Enter << "c";
    QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << int(Qt::AltModifier) << false << desktop::Key::Enter << "a";
    QTest::newRow("Shift+keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier | Qt::ShiftModifier) << false
                                        << desktop::Key::Enter << "s";
    QTest::newRow("Enter held") << int(Qt::Key_Return) << 0 << true << desktop::Key::Enter << "";
    QTest::newRow("Meta+Space") << int(Qt::Key_Space) << int(Qt::MetaModifier) << false << desktop::Key::Space << "m";
    QTest::newRow("Backtab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false << desktop::Key::Tab << "s";
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << false << desktop::Key::Tab << "c";
    QTest::newRow("another key") << int(Qt::Key_A) << 0 << false << desktop::Key::Other << "";
}

void QtBindingTest::keysAreOnlyMapped()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, repeat);
    QFETCH(desktop::Key, expected);
    QFETCH(QString, held);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), repeat);
    const desktop::KeyPress press = qt::toolkitKey(event);
    QCOMPARE(press.key, expected);
    // Each flag is compared whether it is expected or not, so a modifier reported by mistake fails
    // a row just as a lost one does.
    QCOMPARE(press.shift, held.contains('s'));
    QCOMPARE(press.control, held.contains('c'));
    QCOMPARE(press.alt, held.contains('a'));
    QCOMPARE(press.meta, held.contains('m'));
    QCOMPARE(press.autoRepeat, repeat);
}

void QtBindingTest::theDrawnLabelsAreChildrenOfTheWindowForAScreenReader()
{
    ProgramDescription program = desktop::fixtures::fixtureProgram();
    // Set before the program is moved into the window, so that a click can hide the label while
    // the test still holds its accessible interface.
    program.onClick = [](Form& form, std::int16_t) { form.control("Label1", 0).setVisible(false); };
    qt::FormWindow window(std::move(program));
    window.host().start();
    QAccessibleInterface* surface = QAccessible::queryAccessibleInterface(&window);
    QVERIFY(surface);
    QCOMPARE(surface->role(), QAccessible::Window);
    QAccessibleInterface* title = nullptr;
    for (int i = 0; i < surface->childCount(); ++i) {
        QAccessibleInterface* child = surface->child(i);
        QVERIFY(child);
        if (child->role() == QAccessible::StaticText) {
            // A second static text fails here, so a drawn label without anything to say must not
            // turn up among the children.
            QVERIFY2(!title, "one drawn label has something to say");
            title = child;
        }
    }
    QVERIFY(title);
    QCOMPARE(title->text(QAccessible::Name), QStringLiteral("Title"));
    QCOMPARE(title->parent(), surface);
    // Accessible rectangles are in screen coordinates, so the label's place in the window is
    // mapped before it is compared.
    const QRect place(window.mapToGlobal(QPoint(128, 0)), QSize(225, 25));
    QCOMPARE(title->rect(), place);
    QCOMPARE(surface->childAt(place.center().x(), place.center().y()), title);
    QVERIFY(!title->state().invisible);
    // The click goes straight to the host, with no mouse event. The interface found earlier is
    // then asked again: a hidden label keeps its interface and reports itself invisible.
    window.host().click(window.host().indexOf("Command1", 0).value());
    QVERIFY(title->state().invisible);
}

void QtBindingTest::reactivatedTheWindowGivesTheFocusBackWhereItWas()
{
    qt::FormWindow window(desktop::fixtures::fixtureProgram());
    window.host().start();
    auto* button = window.findChild<QPushButton*>(QStringLiteral("Command1_0"));
    QVERIFY(button);
    button->setFocus();
    // Focus given to a child of an inactive window takes effect once the window is active, so the
    // test waits for that before it moves on.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.clearFocus();
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!window.isActiveWindow());
    // Clearing the focus while the window is inactive makes Qt forget the button as the window's
    // focus widget, so its return below has to come from the binding.
    button->clearFocus();
    window.activateWindow();
    // Activation comes back from the window system through the event loop, so both conditions are
    // polled for rather than checked once.
    QTRY_VERIFY(window.isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), button);
}

// Makes the main function with a QApplication, which the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(QtBindingTest)
#include "qt_binding_test.moc"
