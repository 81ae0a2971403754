// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The binding's tick timer where Windows has no waitable timer. Runs under Wine.
#include <win32/TickTimer.h>

#include <gtest/gtest.h>

namespace {

TEST(TickTimer, WithoutAWaitableTimerWakesTheLoopWithAWindowTimerInsteadOfSpinning)
{
    using velmora::toolkit::win32::TickTimer;
    const HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    {
        TickTimer timer(100, owner, WM_APP, 7, TickTimer::Kind::WindowTimer);
        // No waitable timer: the loop waits for messages alone, WM_TIMER among them.
        EXPECT_EQ(timer.kind(), TickTimer::Kind::WindowTimer);
        timer.start();
        // A window timer is set for the run; it is there to be killed.
        EXPECT_TRUE(KillTimer(owner, 7));
        timer.start();
        timer.stop();
        EXPECT_FALSE(KillTimer(owner, 7));
    }
    {
        TickTimer timer(100, owner, WM_APP, 8);
        EXPECT_EQ(timer.kind(), TickTimer::Kind::Waitable);
    }
    DestroyWindow(owner);
}

} // namespace
