// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TickTimer.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace velmora::toolkit::win32 {

TickTimer::TickTimer(int intervalMs, HWND window, UINT message, UINT_PTR id, Kind preferred)
    : intervalMs_(intervalMs)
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
}

TickTimer::~TickTimer()
{
    stop();
    setPosting(false);
    if (handle_)
        CloseHandle(handle_);
}

void CALLBACK TickTimer::signalled(void* timer, BOOLEAN)
{
    const auto* self = static_cast<const TickTimer*>(timer);
    PostMessageW(self->window_, self->message_, self->id_, 0);
}

void TickTimer::setPosting(bool posting)
{
    if (!handle_ || posting == (wait_ != nullptr))
        return;
    if (posting) {
        // The system's wait thread only posts the message; the tick runs on the window's thread.
        if (!RegisterWaitForSingleObject(
                &wait_, handle_, &TickTimer::signalled, this, INFINITE, WT_EXECUTEINWAITTHREAD))
            wait_ = nullptr;
        return;
    }
    // Waits until a callback under way has returned.
    UnregisterWaitEx(wait_, INVALID_HANDLE_VALUE);
    wait_ = nullptr;
}

void TickTimer::start()
{
    active_ = true;
    if (!handle_) {
        SetTimer(window_, id_, UINT(intervalMs_), nullptr);
        return;
    }
    // Relative due times are negative, in 100-nanosecond units; the period is in milliseconds,
    // kept by the system from one due time to the next, so it is set once for the run.
    LARGE_INTEGER due;
    due.QuadPart = -10'000LL * intervalMs_;
    SetWaitableTimer(handle_, &due, intervalMs_, nullptr, nullptr, FALSE);
}

void TickTimer::stop()
{
    active_ = false;
    if (handle_)
        CancelWaitableTimer(handle_);
    else if (window_)
        KillTimer(window_, id_);
}

} // namespace velmora::toolkit::win32
