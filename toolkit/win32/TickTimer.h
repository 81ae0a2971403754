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
 * Where no waitable timer can be made, a window timer of the given window stands in: it wakes the
 * message loop with WM_TIMER and the given id, so the loop still waits rather than spins.
 */
class TickTimer final {
public:
    enum class Kind { Waitable, WindowTimer };

    TickTimer(int intervalMs, HWND window, UINT_PTR id, Kind preferred = Kind::Waitable);
    ~TickTimer();
    TickTimer(const TickTimer&) = delete;
    TickTimer& operator=(const TickTimer&) = delete;

    void start(desktop::TickSchedule::Clock::time_point now = desktop::TickSchedule::Clock::now());
    void stop();
    bool active() const noexcept { return active_; }
    Kind kind() const noexcept { return handle_ ? Kind::Waitable : Kind::WindowTimer; }
    bool highResolution() const noexcept { return highResolution_; }
    /** Signalled when a tick falls due; none for a window timer. */
    HANDLE handle() const noexcept { return handle_; }
    UINT_PTR id() const noexcept { return id_; }
    /** Whether it is due now; if so, it is armed for the next due time. */
    bool takeDue();
    /** A wait on the handle has taken the signal: armed for the next due time. */
    void signalTaken();

private:
    void arm();

    desktop::TickSchedule schedule_;
    HWND window_;
    UINT_PTR id_;
    HANDLE handle_ = nullptr;
    bool highResolution_ = false;
    bool active_ = false;
};

} // namespace velmora::toolkit::win32
