// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <desktop/TickSchedule.h>

#include <windows.h>

namespace velmora::toolkit::win32 {

/**
 * A timer that falls due on the schedule's grid: a high-resolution waitable timer where Windows
 * has one (10, version 1803 on), else the ordinary kind, which keeps the grid to the system tick.
 * Each due time posts a message to a window, so that every loop that runs the thread's messages
 * delivers the tick: the program's own, and those of the system while the user holds a scroll
 * bar, moves the window or opens its menu. Where no waitable timer can be made, a window timer
 * with the same id stands in (WM_TIMER), so the loop still waits for messages rather than spins.
 */
class TickTimer final {
public:
    enum class Kind { Waitable, WindowTimer };

    /** Due times post message with wParam id to the window, or WM_TIMER with that id. */
    TickTimer(int intervalMs, HWND window, UINT message, UINT_PTR id, Kind preferred = Kind::Waitable);
    ~TickTimer();
    TickTimer(const TickTimer&) = delete;
    TickTimer& operator=(const TickTimer&) = delete;

    void start(desktop::TickSchedule::Clock::time_point now = desktop::TickSchedule::Clock::now());
    void stop();
    bool active() const noexcept { return active_; }
    Kind kind() const noexcept { return handle_ ? Kind::Waitable : Kind::WindowTimer; }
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
    HWND window_;
    UINT message_;
    UINT_PTR id_;
    HANDLE handle_ = nullptr;
    HANDLE wait_ = nullptr;
    bool highResolution_ = false;
    bool active_ = false;
};

} // namespace velmora::toolkit::win32
