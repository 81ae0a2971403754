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

TickTimer::TickTimer(int intervalMs, HWND window, UINT message, WPARAM id)
    : schedule_(std::chrono::milliseconds(intervalMs))
    , window_(window)
    , message_(message)
    , id_(id)
{
    handle_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    highResolution_ = handle_ != nullptr;
    if (!handle_)
        handle_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    // The system's wait thread only posts the message; the tick runs on the window's thread.
    if (handle_)
        RegisterWaitForSingleObject(&wait_, handle_, &TickTimer::signalled, this, INFINITE, WT_EXECUTEINWAITTHREAD);
}

TickTimer::~TickTimer()
{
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

void TickTimer::start()
{
    // Enabling a running timer keeps its period.
    if (active_)
        return;
    active_ = true;
    schedule_.start(desktop::TickSchedule::Clock::now());
    arm();
}

void TickTimer::stop()
{
    active_ = false;
    CancelWaitableTimer(handle_);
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
    // Relative due times are negative, in 100-nanosecond units; one already past falls due at once.
    LARGE_INTEGER due;
    due.QuadPart = -std::max<long long>(1, wait.count() / 100);
    SetWaitableTimer(handle_, &due, 0, nullptr, nullptr, FALSE);
}

} // namespace velmora::toolkit::win32
