// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Form.h"
#include "RuntimeError.h"
#include "WindowDescription.h"

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::toolkit {

/** The window description, the program's state and the three bound events; all else is unbound. */
struct ProgramDescription {
    WindowDescription window;
    std::function<std::any()> newState;
    std::function<void(Form&)> onLoad;
    std::string clickControl;
    std::function<void(Form&, std::int16_t element)> onClick;
    std::string timerControl;
    std::function<void(Form&)> onTimer;
};

/**
 * Delivers events to the program's handlers one at a time. A run-time error that escapes a
 * handler ends the program: it is kept, and no event is delivered after it.
 */
class FormRuntime final {
public:
    explicit FormRuntime(ProgramDescription program);

    const ProgramDescription& program() const noexcept { return program_; }
    Form& form() noexcept { return form_; }
    const Form& form() const noexcept { return form_; }

    void load();
    void click(std::string_view control, std::int16_t element);
    /** A timer has no ticks while it is disabled; returns whether the tick was delivered. */
    bool tick(std::string_view timer);

    bool ended() const noexcept { return error_.has_value(); }
    const std::optional<RuntimeError>& error() const noexcept { return error_; }

private:
    template <typename Handler> void deliver(Handler&& handler);

    ProgramDescription program_;
    Form form_;
    std::optional<RuntimeError> error_;
};

} // namespace velmora::toolkit
