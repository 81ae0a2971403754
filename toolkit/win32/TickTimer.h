// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

namespace velmora::toolkit::win32 {

/**
 * A periodic timer, set once for a run: a high-resolution waitable timer where Windows has one
 * (10, version 1803 on), else the ordinary kind, which keeps its period to the system tick. The
 * program's own loop waits for its handle beside the thread's messages, so a period costs one
 * wake-up of the window's thread. While a loop of the system's runs instead (the user holds a
 * scroll bar, moves the window or opens its menu), each period also posts a message to the
 * window, which that loop delivers. Where no waitable timer can be made, a window timer with the
 * same id stands in (WM_TIMER), so the loop still waits for messages rather than spins. Whether a
 * wake-up is a tick is the host's to say, on its own clock.
 */
class TickTimer final {
public:
    enum class Kind { Waitable, WindowTimer };

    /** Each period signals the handle, and posts message with wParam id to the window while
     * posting; or it is WM_TIMER with that id. */
    TickTimer(int intervalMs, HWND window, UINT message, UINT_PTR id, Kind preferred = Kind::Waitable);
    ~TickTimer();
    TickTimer(const TickTimer&) = delete;
    TickTimer& operator=(const TickTimer&) = delete;

    /** The first wake-up one period from now, the rest every period after it, until stopped. */
    void start();
    void stop();
    /** While set, the system's wait thread posts each period, and the loop no longer waits for
     * the handle: a synchronisation timer wakes one waiter. */
    void setPosting(bool posting);
    bool active() const noexcept { return active_; }
    bool posting() const noexcept { return wait_ != nullptr; }
    Kind kind() const noexcept { return handle_ ? Kind::Waitable : Kind::WindowTimer; }
    /** The waitable timer, signalled every period; none for a window timer. */
    HANDLE handle() const noexcept { return handle_; }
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
