// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>

namespace velmora::toolkit::desktop {

/**
 * When a timer's ticks fall due: on a grid of whole intervals from the moment it was enabled, so
 * that late wake-ups do not add up over a run. Due times already past when a tick is delivered
 * are merged into it: the program counts ticks, not time.
 */
class TickSchedule final {
public:
    using Clock = std::chrono::steady_clock;

    explicit TickSchedule(std::chrono::milliseconds interval) noexcept
        : interval_(interval)
    {
    }

    void start(Clock::time_point now) noexcept
    {
        origin_ = now;
        passed_ = 0;
    }
    /** The next due time. */
    Clock::time_point next() const noexcept { return origin_ + interval_ * (passed_ + 1); }
    /**
     * Whether a wake-up at now is a tick: at or after the next due time, or a hair before it, as a
     * desktop's timer that counts on a clock of its own may wake. A wake-up soon after a tick that
     * merged missed due times, queued while the program was busy, is none.
     */
    bool due(Clock::time_point now) const noexcept { return now + interval_ / 20 >= next(); }
    /** A tick is delivered at now: the next due time is the first on the grid after it. */
    void delivered(Clock::time_point now) noexcept
    {
        const auto behind = std::int64_t((now - origin_) / interval_);
        passed_ = behind > passed_ ? behind : passed_ + 1;
    }

private:
    Clock::duration interval_;
    Clock::time_point origin_ {};
    std::int64_t passed_ = 0;
};

} // namespace velmora::toolkit::desktop
