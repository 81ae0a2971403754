// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Velmora window on the Win32 binding, as Windows sees it: styles, child windows, focus,
// keys, text and what a tick invalidates. Runs under Wine.
#include <app/VelmoraProgram.h>
#include <win32/Application.h>
#include <win32/FormWindow.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using velmora::toolkit::win32::FormWindow;

// Found by argument-dependent lookup, as RECT is a global type.
bool operator==(const RECT& a, const RECT& b)
{
    // EXPECT_EQ on rectangles needs this operator; EqualRect compares the four edges.
    return EqualRect(&a, &b);
}

namespace {

RECT inParent(HWND child)
{
    RECT area {};
    GetWindowRect(child, &area);
    // A null source window means screen coordinates. The RECT is passed as its two corner points,
    // hence the count of 2.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// Sets the key state of this thread only, which is what GetKeyState reads; the high bit means
// down. It outlasts a test, so whoever presses Shift must release it.
void setShift(bool down)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

class Win32Window : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<FormWindow>(velmora::app::velmoraProgram());
        window->host().start();
        // Messages queued by showing the window are handled before a test looks at it.
        velmora::toolkit::win32::handlePendingMessages();
    }
    void TearDown() override { window.reset(); }

    // An unknown name throws from value(); a control that has no window of its own gives null.
    HWND control(const char* name, std::optional<std::int16_t> element = {})
    {
        // A child's id is its control's index, one up.
        return GetDlgItem(window->handle(), int(window->host().indexOf(name, element).value() + 1));
    }
    std::size_t timer() const { return window->host().indexOf("Timer1").value(); }
    bool running() const { return window->host().timerRunning(timer()); }
    void clickStart() { window->host().click(window->host().indexOf("Command1", 0).value()); }
    // Calls the host directly, so the test decides how many ticks pass.
    void tick() { window->host().timerDue(timer()); }
    // Follows the order of a message loop: preTranslate may take the key, and only a key it leaves
    // is translated and dispatched. TranslateMessage posts its WM_CHAR to the queue, so the
    // pending messages are handled last. The target is whatever has the focus at the call.
    void key(WPARAM virtualKey)
    {
        const MSG message { .hwnd = GetFocus(), .message = WM_KEYDOWN, .wParam = virtualKey };
        if (!window->preTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
            MSG up = message;
            up.message = WM_KEYUP;
            DispatchMessageW(&up);
        }
        velmora::toolkit::win32::handlePendingMessages();
    }
    double scale() const
    {
        const HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return dpi / 96.0;
    }

    std::unique_ptr<FormWindow> window;
};

TEST_F(Win32Window, HasAFixedClientAreaAndTheCloseButtonOnly)
{
    // The pixel sizes below hold at 96 dpi only.
    ASSERT_EQ(scale(), 1.0);
    RECT client {};
    GetClientRect(window->handle(), &client);
    EXPECT_EQ(client.right, 461);
    EXPECT_EQ(client.bottom, 389);
    const auto style = GetWindowLongPtrW(window->handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
    const HMENU menu = GetSystemMenu(window->handle(), FALSE);
    // GetMenuState returns -1 for an item that is not there, so these commands must be removed,
    // not merely greyed.
    for (const UINT command : { SC_MINIMIZE, SC_MAXIMIZE, SC_SIZE, SC_RESTORE })
        EXPECT_EQ(GetMenuState(menu, command, MF_BYCOMMAND), UINT(-1)) << command;
    EXPECT_NE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), UINT(-1));
    wchar_t caption[80] {};
    GetWindowTextW(window->handle(), caption, 80);
    EXPECT_STREQ(caption, L"www.velmora.example  Физика и астрономия");
    EXPECT_NE(SendMessageW(window->handle(), WM_GETICON, ICON_BIG, 0), 0);
}

TEST_F(Win32Window, PlacesTheChildWindowsAtTheirPixelsInDescriptionOrder)
{
    // Right and bottom are exclusive: 224 + 47 = 271. The parentheses keep the commas in the
    // braces from splitting the macro's arguments.
    EXPECT_EQ(inParent(control("Picture1")), (RECT { 224, 144, 271, 200 }));
    EXPECT_EQ(inParent(control("Command1", 0)), (RECT { 0, 8, 81, 33 }));
    EXPECT_EQ(inParent(control("Text1", 0)), (RECT { 8, 200, 449, 385 }));
    // Front to back.
    const HWND first = GetWindow(window->handle(), GW_CHILD);
    EXPECT_EQ(first, control("Picture1"));
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), control("Command1", 0));
    EXPECT_EQ(GetWindow(GetWindow(first, GW_HWNDNEXT), GW_HWNDNEXT), control("Text1", 0));
}

TEST_F(Win32Window, MovedToAMonitorOfTwiceTheDpiScalesEverythingFromTwips)
{
    RECT suggested {};
    GetWindowRect(window->handle(), &suggested);
    // The suggested rectangle is the window's present one, so the doubled client area, 2 * 461 by
    // 2 * 389, cannot come from it.
    SendMessageW(window->handle(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    RECT client {};
    GetClientRect(window->handle(), &client);
    EXPECT_EQ(client.right, 922);
    EXPECT_EQ(client.bottom, 778);
    EXPECT_EQ(inParent(control("Picture1")), (RECT { 448, 288, 542, 400 }));
    EXPECT_EQ(inParent(control("Text1", 0)), (RECT { 16, 400, 898, 770 }));
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control("Text1", 0), WM_GETFONT, 0, 0));
    LOGFONTW description {};
    ASSERT_TRUE(GetObjectW(font, sizeof(description), &description));
    // A negative height is the character height without internal leading: 12 pt at 192 dpi is 12 *
    // 192 / 72 = 32 px.
    EXPECT_EQ(description.lfHeight, -32);
    EXPECT_EQ(description.lfCharSet, 204);
    EXPECT_STREQ(description.lfFaceName, L"Times New Roman");
}

TEST_F(Win32Window, StartsWithTheFocusAndTheCaretAtTheStartOfTheText)
{
    const HWND text = control("Text1", 0);
    EXPECT_EQ(GetFocus(), text);
    // Both start from 1, so that a message that writes nothing fails the test.
    DWORD start = 1, end = 1;
    SendMessageW(text, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    EXPECT_EQ(SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_TRUE(GetWindowLongPtrW(text, GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(running());
}

TEST_F(Win32Window, HoldsTheTextDecodedFromCodePage1251AsStoredWithItsLastLineEnd)
{
    const HWND text = control("Text1", 0);
    // One more for the terminating null, which GetWindowTextW writes but does not count; the
    // resize then drops it.
    std::wstring content(std::size_t(GetWindowTextLengthW(text)) + 1, L'\0');
    content.resize(std::size_t(GetWindowTextW(text, content.data(), int(content.size()))));
    // rfind from position 0 is a prefix test.
    EXPECT_EQ(content.rfind(L"Група американски учени", 0), 0u);
    EXPECT_NE(content.find(L"\r\nТема на проекта: Velmora.\r\n"), std::wstring::npos);
    ASSERT_GE(content.size(), 3u);
    EXPECT_EQ(content.substr(content.size() - 3), L".\r\n");
    std::size_t lines = 0;
    for (std::size_t at = content.find(L"\r\n"); at != std::wstring::npos; at = content.find(L"\r\n", at + 2))
        ++lines;
    EXPECT_EQ(lines, 32u);
    // The caret reaches the empty place after the last line.
    const LRESULT last = SendMessageW(text, EM_GETLINECOUNT, 0, 0);
    // 32 line ends leave an empty 33rd line; wrapped lines add to the edit control's count, so 33
    // is a lower bound.
    EXPECT_GE(last, 33);
    SendMessageW(text, EM_SETSEL, WPARAM(content.size()), LPARAM(content.size()));
    // -1 asks for the line the caret is on, numbered from 0.
    EXPECT_EQ(SendMessageW(text, EM_LINEFROMCHAR, WPARAM(-1), 0), last - 1);
    EXPECT_EQ(SendMessageW(text, EM_LINELENGTH, WPARAM(content.size()), 0), 0);
}

TEST_F(Win32Window, TabCyclesTextButtonArrowAndShiftTabGoesBack)
{
    // The focus begins on the text, so three Tabs close the circle.
    for (const HWND expected : { control("Command1", 0), control("Picture1"), control("Text1", 0) }) {
        key(VK_TAB);
        EXPECT_EQ(GetFocus(), expected);
    }
    setShift(true);
    for (const HWND expected : { control("Picture1"), control("Command1", 0), control("Text1", 0) }) {
        key(VK_TAB);
        EXPECT_EQ(GetFocus(), expected);
    }
    setShift(false);
}

TEST_F(Win32Window, EnterOnTheFocusedButtonStartsARunButNotOnTheText)
{
    key(VK_RETURN);
    EXPECT_FALSE(running());
    key(VK_TAB);
    key(VK_RETURN);
    EXPECT_TRUE(running());
}

TEST_F(Win32Window, ATickInvalidatesOnlyTheCirclesOldAndNewBounds)
{
    clickStart();
    for (int i = 0; i < 99; ++i)
        tick();
    // Clears what showing the window and the first 99 ticks invalidated, so that only tick 100 is
    // measured.
    ValidateRect(window->handle(), nullptr);
    tick();
    // Ticks 99 and 100: circles 60.8 and 61 px across, centred at (116.1, 76.5) and (117.2, 76.5) px.
    RECT invalid {};
    ASSERT_TRUE(GetUpdateRect(window->handle(), &invalid, FALSE));
    // The two circles together span about 62 px across; the limit leaves a few pixels for
    // rounding.
    EXPECT_LE(invalid.right - invalid.left, 66);
    EXPECT_LE(invalid.bottom - invalid.top, 66);
    const RECT circles { 86, 46, 148, 107 };
    RECT both {};
    // The union equals the invalid area only if the circles lie wholly inside it.
    UnionRect(&both, &invalid, &circles);
    EXPECT_EQ(both, invalid);
}

TEST_F(Win32Window, ClosingStopsTheTimerAndAsksTheLoopToEnd)
{
    clickStart();
    ASSERT_TRUE(running());
    SendMessageW(window->handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(running());
    EXPECT_EQ(window->host().exitStatus(), 0);
    MSG quit {};
    // Removing WM_QUIT also keeps it from the loops of later tests on this thread.
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(Win32Window, KeepsItsOwnWindowProcedureAndForgetsTheWindowWhenItIsDestroyed)
{
    // Kept because handle() is null once the window is destroyed.
    const HWND handle = window->handle();
    // The class's procedure, not one put in its place after the window was made.
    EXPECT_EQ(GetWindowLongPtrW(handle, GWLP_WNDPROC), GetClassLongPtrW(handle, GCLP_WNDPROC));
    EXPECT_EQ(
        GetWindowLongPtrW(control("Picture1"), GWLP_WNDPROC), GetClassLongPtrW(control("Picture1"), GCLP_WNDPROC));
    EXPECT_NE(GetWindowLongPtrW(handle, GWLP_USERDATA), 0);
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(window->handle(), nullptr);
    MSG quit {};
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST_F(Win32Window, ItsTimerWakesOnceATickOverAStretchOfARun)
{
    clickStart();
    // The program's own loop. A window timer of the test's keeps it from waiting for ever where
    // the loop waits for no timer at all.
    const HWND guard = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(guard, nullptr);
    SetTimer(guard, 1, 100, nullptr);
    // Counted by the program itself, however slowly the machine runs it: wake-ups queued while
    // it was busy may come two to a tick, a timer set too often brings ten.
    for (int turns = 0; turns < 200 && window->host().timerAccount(timer()).ticks < 10; ++turns)
        ASSERT_FALSE(velmora::toolkit::win32::handleEvents(*window).has_value());
    // Destroying the window ends its timer too.
    DestroyWindow(guard);
    const auto account = window->host().timerAccount(timer());
    EXPECT_EQ(account.ticks, 10);
    EXPECT_LE(account.wakeUps, 2 * account.ticks);
}

} // namespace
