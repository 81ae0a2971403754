// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <desktop/TickSchedule.h>

#include <windows.h>

namespace velmora::toolkit::win32 {

/**
 * A waitable timer that falls due on the schedule's grid: high-resolution where Windows has one
 * (10, version 1803 on), else the ordinary kind, which keeps the grid to the system tick. Each due
 * time posts a message to a window, so that every loop that runs the thread's messages delivers
 * the tick: the program's own, and those of the system while the user holds a scroll bar, moves
 * the window or opens its menu.
 */
class TickTimer final {
public:
    /** Due times post message with wParam id to the window. */
    TickTimer(int intervalMs, HWND window, UINT message, WPARAM id);
    ~TickTimer();
    TickTimer(const TickTimer&) = delete;
    TickTimer& operator=(const TickTimer&) = delete;

    void start();
    void stop();
    bool active() const noexcept { return active_; }
    bool highResolution() const noexcept { return highResolution_; }
    /**
     * For the posted message: whether a tick is due now; if so, armed for the next due time.
     * Due times that passed meanwhile merge into this tick; a message left from before a stop is
     * no tick.
     */
    bool takeDue();

private:
    static void CALLBACK signalled(void* timer, BOOLEAN);
    void arm();

    desktop::TickSchedule schedule_;
    HANDLE handle_ = nullptr;
    HANDLE wait_ = nullptr;
    HWND window_ = nullptr;
    UINT message_ = 0;
    WPARAM id_ = 0;
    bool highResolution_ = false;
    bool active_ = false;
};

} // namespace velmora::toolkit::win32
