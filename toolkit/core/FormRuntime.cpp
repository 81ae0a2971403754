// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormRuntime.h"

#include <exception>

namespace velmora::toolkit {

// Builds the form from the stored program and runs the load, click and timer handlers through
// deliver(), which turns an escaping std::exception into the kept error. Once that error is set,
// no later event reaches a handler. program_ must stay declared before form_, because form_ is
// built from the description already moved into it.
FormRuntime::FormRuntime(ProgramDescription program)
    : program_(std::move(program))
    , form_(program_.window, program_.newState ? program_.newState() : std::any())
{
}

template <typename Handler> void FormRuntime::deliver(Handler&& handler)
{
    if (ended())
        return;
    try {
        handler();
        return;
    } catch (const RuntimeError& error) {
        // RuntimeError is itself a std::exception, so it must be caught first to keep its own code
        // instead of becoming InternalError.
        error_.emplace(error);
    } catch (const std::exception& error) {
        // Nothing may unwind through the event loop; anything else is our own fault.
        error_.emplace(ErrorCode::InternalError, error.what());
    }
}

void FormRuntime::load()
{
    if (program_.onLoad)
        deliver([this] { program_.onLoad(form_); });
}

void FormRuntime::click(std::string_view control, std::int16_t element)
{
    if (program_.onClick && control == program_.clickControl)
        deliver([this, element] { program_.onClick(form_, element); });
}

bool FormRuntime::tick(std::string_view timer)
{
    // The name is compared before the lookup, so an unbound name never reaches record().
    if (ended() || !program_.onTimer || timer != program_.timerControl || !form_.record(timer).enabled)
        return false;
    deliver([this] { program_.onTimer(form_); });
    // Also true when the handler ran and failed; ended() tells the two apart.
    return true;
}

} // namespace velmora::toolkit
