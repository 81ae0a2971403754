// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

namespace velmora::toolkit::win32 {

/**
 * A periodic timer, set once for a run: a high-resolution waitable timer where Windows has one
 * (10, version 1803 on), else the ordinary kind, which keeps its period to the system tick. Each
 * period posts a message to a window, so that every loop that runs the thread's messages wakes
 * for it: the program's own, and those of the system while the user holds a scroll bar, moves
 * the window or opens its menu. Where no waitable timer can be made, a window timer with the same
 * id stands in (WM_TIMER), so the loop still waits for messages rather than spins. Whether a
 * wake-up is a tick is the host's to say, on its own clock.
 */
class TickTimer final {
public:
    enum class Kind { Waitable, WindowTimer };

    /** Each period posts message with wParam id to the window, or WM_TIMER with that id. */
    TickTimer(int intervalMs, HWND window, UINT message, UINT_PTR id, Kind preferred = Kind::Waitable);
    ~TickTimer();
    TickTimer(const TickTimer&) = delete;
    TickTimer& operator=(const TickTimer&) = delete;

    /** The first wake-up one period from now, the rest every period after it, until stopped. */
    void start();
    void stop();
    bool active() const noexcept { return active_; }
    Kind kind() const noexcept { return handle_ ? Kind::Waitable : Kind::WindowTimer; }
    bool highResolution() const noexcept { return highResolution_; }
    int intervalMs() const noexcept { return intervalMs_; }

private:
    static void CALLBACK signalled(void* timer, BOOLEAN);

    int intervalMs_;
    HWND window_;
    UINT message_;
    UINT_PTR id_;
    HANDLE handle_ = nullptr;
    HANDLE wait_ = nullptr;
    bool highResolution_ = false;
    bool active_ = false;
};

} // namespace velmora::toolkit::win32
