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

TickTimer::TickTimer(int intervalMs)
    : schedule_(std::chrono::milliseconds(intervalMs))
{
    handle_ = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    highResolution_ = handle_ != nullptr;
    if (!handle_)
        handle_ = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

TickTimer::~TickTimer()
{
    if (handle_)
        CloseHandle(handle_);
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
    if (!active_ || WaitForSingleObject(handle_, 0) != WAIT_OBJECT_0)
        return false;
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
    // Relative due times are negative, in 100-nanosecond units; one already past falls due at once.
    LARGE_INTEGER due;
    due.QuadPart = -std::max<long long>(1, wait.count() / 100);
    SetWaitableTimer(handle_, &due, 0, nullptr, nullptr, FALSE);
}

} // namespace velmora::toolkit::win32
