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

TickTimer::TickTimer(int intervalMs, HWND window, UINT message, UINT_PTR id, Kind preferred)
    : schedule_(std::chrono::milliseconds(intervalMs))
    , window_(window)
    , message_(message)
    , id_(id)
{
    if (preferred != Kind::Waitable)
        return;
    handle_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    highResolution_ = handle_ != nullptr;
    if (!handle_)
        handle_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    // The system's wait thread only posts the message; the tick runs on the window's thread.
    if (handle_
        && !RegisterWaitForSingleObject(
            &wait_, handle_, &TickTimer::signalled, this, INFINITE, WT_EXECUTEINWAITTHREAD)) {
        CloseHandle(handle_);
        handle_ = nullptr;
        wait_ = nullptr;
        highResolution_ = false;
    }
}

TickTimer::~TickTimer()
{
    stop();
    // Waits until a callback under way has returned.
    if (wait_)
        UnregisterWaitEx(wait_, INVALID_HANDLE_VALUE);
    if (handle_)
        CloseHandle(handle_);
}

void CALLBACK TickTimer::signalled(void* timer, BOOLEAN)
{
    const auto* self = static_cast<const TickTimer*>(timer);
    PostMessageW(self->window_, self->message_, self->id_, 0);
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
    const auto now = desktop::TickSchedule::Clock::now();
    if (now < schedule_.next()) {
        // Left from before a stop and a start, or a wake-up a hair before the clock's due time:
        // the timer is armed again for the due time, which posts once more.
        arm();
        return false;
    }
    schedule_.delivered(now);
    arm();
    return true;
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
