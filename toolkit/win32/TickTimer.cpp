// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TickTimer.h"

#include <algorithm>
#include <chrono>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace velmora::toolkit::win32 {

TickTimer::TickTimer(int intervalMs, HWND window, UINT_PTR id, Kind preferred)
    : schedule_(std::chrono::milliseconds(intervalMs))
    , window_(window)
    , id_(id)
{
    if (preferred != Kind::Waitable)
        return;
    handle_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    highResolution_ = handle_ != nullptr;
    if (!handle_)
        handle_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

TickTimer::~TickTimer()
{
    stop();
    if (handle_)
        CloseHandle(handle_);
}

void TickTimer::start(desktop::TickSchedule::Clock::time_point now)
{
    // Enabling a running timer keeps its period.
    if (active_)
        return;
    active_ = true;
    schedule_.start(now);
    arm();
}

void TickTimer::stop()
{
    active_ = false;
    if (handle_)
        CancelWaitableTimer(handle_);
    else if (window_)
        KillTimer(window_, id_);
}

bool TickTimer::takeDue()
{
    if (!active_)
        return false;
    if (handle_) {
        if (WaitForSingleObject(handle_, 0) != WAIT_OBJECT_0)
            return false;
    } else if (desktop::TickSchedule::Clock::now() < schedule_.next()) {
        arm();
        return false;
    }
    signalTaken();
    return true;
}

void TickTimer::signalTaken()
{
    schedule_.delivered(desktop::TickSchedule::Clock::now());
    arm();
}

void TickTimer::arm()
{
    using namespace std::chrono;
    const auto wait = duration_cast<nanoseconds>(schedule_.next() - desktop::TickSchedule::Clock::now());
    if (!handle_) {
        // Window timers wake no sooner than USER_TIMER_MINIMUM; one that is late is due at the next.
        const auto ms = std::max<long long>(USER_TIMER_MINIMUM, (wait.count() + 999'999) / 1'000'000);
        SetTimer(window_, id_, UINT(ms), nullptr);
        return;
    }
    // Relative due times are negative, in 100-nanosecond units; one already past falls due at once.
    LARGE_INTEGER due;
    due.QuadPart = -std::max<long long>(1, wait.count() / 100);
    SetWaitableTimer(handle_, &due, 0, nullptr, nullptr, FALSE);
}

} // namespace velmora::toolkit::win32
