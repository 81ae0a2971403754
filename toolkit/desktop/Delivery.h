// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <core/FormRuntime.h>
#include <core/RuntimeError.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velmora::toolkit::desktop {

/** The exit status of a program that an untrapped run-time error ended. */
inline constexpr int runtimeErrorExitCode = 2;

/** The one line that a run-time error writes on standard error. */
std::string errorLine(const RuntimeError& error);
/** What the error box says, in UTF-8. */
std::string errorBoxText(const RuntimeError& error);

/**
 * Hands the desktop's events to the program one at a time. After every handler the binding brings
 * its windows up to the records; an error that ended the program is reported once.
 */
class Delivery final {
public:
    struct Binding {
        std::function<void()> bringUpToRecords;
        std::function<void(const RuntimeError&)> report;
    };

    Delivery(FormRuntime& runtime, Binding binding);

    /** The load event: once, before the window is first shown; later calls do nothing. */
    void load();
    void click(std::string_view control, std::int16_t element);
    void tick(std::string_view timer);

private:
    template <typename Deliver> void deliver(Deliver&& handler);

    FormRuntime& runtime_;
    Binding binding_;
    bool loaded_ = false;
    bool reported_ = false;
};

} // namespace velmora::toolkit::desktop
