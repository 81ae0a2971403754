// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the Win32 binding holds of the system: after runs, a restart and their repaints, the GDI
// and USER objects it started with and no more; after its close, none of its windows. Runs under Wine.
#include <desktop/tests/FixtureWindow.h>
#include <win32/Application.h>
#include <win32/FormWindow.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmora::toolkit;
using win32::FormWindow;

// Wine answers GetGuiResources with nothing; there a handle's table index alone names a live
// object, so the GDI objects are counted by asking for each index.
DWORD gdiObjects()
{
    if (const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return counted;
    DWORD live = 0;
    for (UINT_PTR index = 1; index <= 0xFFFF; ++index) {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)))
            ++live;
    }
    return live;
}

BOOL CALLBACK countWindow(HWND, LPARAM counted)
{
    ++*reinterpret_cast<DWORD*>(counted);
    return TRUE;
}

BOOL CALLBACK countWithChildren(HWND window, LPARAM counted)
{
    countWindow(window, counted);
    EnumChildWindows(window, &countWindow, counted);
    return TRUE;
}

// The windows of this thread, children included: the USER objects that a binding makes most.
DWORD userObjects()
{
    if (const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS))
        return counted;
    DWORD windows = 0;
    EnumThreadWindows(GetCurrentThreadId(), &countWithChildren, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The fixture window, whose run is twenty ticks that move, grow and recolour the circle.
ProgramDescription runningProgram()
{
    ProgramDescription program = desktop::fixtures::fixtureProgram();
    const auto tick = std::make_shared<int>(0);
    program.onLoad = [](Form& form) { form.control("Shape1").setFillColour(0x00FF0000); };
    program.onClick = [tick](Form& form, std::int16_t) {
        *tick = 0;
        form.control("Timer1").setEnabled(true);
    };
    program.onTimer = [tick](Form& form) {
        const Control shape = form.control("Shape1");
        ++*tick;
        shape.setLeft(*tick * 90);
        shape.setWidth(615 + *tick * 15);
        shape.setFillColour(ColourValue(0x00FF0000 + *tick * 0x000A00));
        if (*tick == 20)
            form.control("Timer1").setEnabled(false);
    };
    return program;
}

class Win32Handles : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<FormWindow>(runningProgram());
        window->host().start();
        win32::handlePendingMessages();
        UpdateWindow(window->handle());
    }
    void TearDown() override { window.reset(); }

    void click() { window->host().click(window->host().indexOf("Command1", 0).value()); }
    void ticks(int count)
    {
        const std::size_t timer = window->host().indexOf("Timer1").value();
        for (int i = 0; i < count; ++i) {
            window->host().timerDue(timer);
            // Painted at once, as the loop would before the next tick.
            UpdateWindow(window->handle());
        }
    }

    std::unique_ptr<FormWindow> window;
};

TEST_F(Win32Handles, ARunAndARestartEndWithTheObjectsTheyBeganWith)
{
    const DWORD gdi = gdiObjects();
    const DWORD user = userObjects();
    ASSERT_GT(gdi, 0u);
    ASSERT_GT(user, 0u);
    click();
    ticks(8);
    click();
    ticks(25);
    ASSERT_FALSE(window->host().timerRunning(window->host().indexOf("Timer1").value()));
    EXPECT_EQ(gdiObjects(), gdi);
    EXPECT_EQ(userObjects(), user);
}

TEST_F(Win32Handles, AClosedWindowLeavesNoneOfItsWindowsAndAsksTheLoopToEnd)
{
    const DWORD user = userObjects();
    const HWND handle = window->handle();
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(window->handle(), nullptr);
    EXPECT_LT(userObjects(), user);
    MSG quit {};
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 0u);
}

TEST_F(Win32Handles, AWindowDestroyedByOthersEndsTheProgramWithIt)
{
    click();
    DestroyWindow(window->handle());
    EXPECT_TRUE(window->host().ended());
    EXPECT_FALSE(window->host().timerRunning(window->host().indexOf("Timer1").value()));
    EXPECT_EQ(window->handle(), nullptr);
    MSG quit {};
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

} // namespace
