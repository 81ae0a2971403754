// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <desktop/TickSchedule.h>

#include <windows.h>

namespace velmora::toolkit::win32 {

/**
 * A waitable timer that falls due on the schedule's grid: high-resolution where Windows has one
 * (10, version 1803 on), else the ordinary kind, which keeps the grid to the system tick.
 */
class TickTimer final {
public:
    explicit TickTimer(int intervalMs);
    ~TickTimer();
    TickTimer(const TickTimer&) = delete;
    TickTimer& operator=(const TickTimer&) = delete;

    void start();
    void stop();
    bool active() const noexcept { return active_; }
    bool highResolution() const noexcept { return highResolution_; }
    /** Signalled when a tick falls due. */
    HANDLE handle() const noexcept { return handle_; }
    /** Whether it is due now; if so, it is armed for the next due time. */
    bool takeDue();
    /** A wait on the handle has taken the signal: armed for the next due time. */
    void signalTaken();

private:
    void arm();

    desktop::TickSchedule schedule_;
    HANDLE handle_ = nullptr;
    bool highResolution_ = false;
    bool active_ = false;
};

} // namespace velmora::toolkit::win32
