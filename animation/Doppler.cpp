// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Doppler.h"

#include <core/Numbers.h>

namespace velmora::animation {

using toolkit::integerPart;
using toolkit::packColour;
using toolkit::toInt16;
using toolkit::toSingle;
using toolkit::Variant;

namespace {

// A run ends on the tick whose count exceeds this, and the travel is split into as many steps.
constexpr std::int16_t ticksPerTravel = 500;
// With a start height of 615, ticks 1 to 250 grow it to 2115 and the equal number from 251 to 500
// bring it back.
constexpr std::int16_t lastGrowingTick = 250;
constexpr Variant fullLevel { std::int16_t { 255 } };
constexpr Variant noLevel { std::int16_t { 0 } };
constexpr Variant lowestRed { std::int16_t { 20 } };
constexpr float heightStep = 6.0f;
// Half the height step, so the vertical centre stays put.
constexpr float widthAndTopStep = 3.0f;

float plus(float a, float b)
{
    return toSingle(static_cast<double>(a) + static_cast<double>(b));
}

} // namespace

void handleLoad(toolkit::Form& form)
{
    auto& state = form.state<AnimationState>();
    state.tickCount = Variant(std::int16_t { 0 });
    form.control("Label1", 2).setVisible(false);
    state.startLeft = form.control("Shape1").left();
    state.startTop = form.control("Shape1").top();
    state.startHeight = form.control("Shape1").height();
    // The width is kept as a 16-bit integer, unlike the height, so a fraction is rounded away:
    // 614.5 is saved as 614.
    state.startWidth = toInt16(form.control("Shape1").width());
    form.control("Shape1").setVisible(false);
    form.control("Shape1").setFillColour(packColour(0, 0, 255));
}

void handleStartClick(toolkit::Form& form, std::int16_t index)
{
    if (index != 0)
        return;
    auto& state = form.state<AnimationState>();
    state.tickCount = Variant(std::int16_t { 0 });
    // Width and colour are not restored here; a restart in mid-run carries them on until the run's
    // last tick resets them.
    form.control("Shape1").setLeft(state.startLeft);
    form.control("Shape1").setTop(state.startTop);
    form.control("Shape1").setHeight(state.startHeight);
    form.control("Shape1").setVisible(true);
    form.control("Timer1").setEnabled(true);
    state.travelWidth = form.control("Text1", 0).width();
    // A width of 6615 gives 13.23, cut to a step of 13. A changed text box width counts from the
    // next start on.
    state.stepX = toInt16(integerPart(static_cast<double>(state.travelWidth) / ticksPerTravel));
}

void handleTimerTick(toolkit::Form& form)
{
    auto& state = form.state<AnimationState>();
    // Stored before any control is touched, so a tick that fails at its first operation still
    // counts.
    state.tickCount = state.tickCount + Variant(std::int16_t { 1 });
    const Variant tick = state.tickCount;

    // Worked out from the start, not from the current left, so nothing accumulates: tick 250 at
    // step 13 gives 3250.
    const Variant left = Variant(state.startLeft) + tick * Variant(state.stepX);
    form.control("Shape1").setLeft(toSingle(left.toDouble()));

    Variant blueLevel = fullLevel - tick;
    if (blueLevel < noLevel)
        blueLevel = noLevel;
    // Red stays at 20 through tick 270, then climbs by one a tick to 250 at tick 500.
    Variant redLevel = tick - Variant(ticksPerTravel / 2.0);
    if (redLevel > fullLevel)
        redLevel = fullLevel;
    if (redLevel < lowestRed)
        redLevel = lowestRed;
    // While blue lasts, green equals the tick. From tick 255 blue is 0 and green mirrors red, so
    // it drops from 254 to 235 there.
    const Variant greenLevel = blueLevel > noLevel ? fullLevel - blueLevel : fullLevel - redLevel;
    const auto colour
        = packColour(toInt16(redLevel.toDouble()), toInt16(greenLevel.toDouble()), toInt16(blueLevel.toDouble()));

    if (tick <= Variant(lastGrowingTick)) {
        form.control("Shape1").setFillColour(colour);
        form.control("Shape1").setHeight(plus(form.control("Shape1").height(), heightStep));
        form.control("Shape1").setWidth(plus(form.control("Shape1").width(), widthAndTopStep));
        form.control("Shape1").setTop(plus(form.control("Shape1").top(), -widthAndTopStep));
    } else {
        form.control("Shape1").setFillColour(colour);
        form.control("Shape1").setHeight(plus(form.control("Shape1").height(), -heightStep));
        form.control("Shape1").setTop(plus(form.control("Shape1").top(), widthAndTopStep));
        form.control("Shape1").setWidth(plus(form.control("Shape1").width(), -widthAndTopStep));
    }

    // Tick 501 has already made an ordinary shrinking step above, which this reset overwrites. The
    // count stays at 501, which lets runState tell a finished run from one not yet started.
    if (tick > Variant(ticksPerTravel)) {
        form.control("Shape1").setFillColour(packColour(0, 0, 255));
        form.control("Shape1").setLeft(state.startLeft);
        form.control("Shape1").setTop(state.startTop);
        form.control("Shape1").setHeight(state.startHeight);
        form.control("Shape1").setWidth(static_cast<float>(state.startWidth));
        form.control("Shape1").setVisible(false);
        form.control("Timer1").setEnabled(false);
    }
}

RunState runState(const toolkit::Form& form)
{
    // The timer is asked first because the count is also 0 between a start and its first tick.
    if (form.record("Timer1").enabled)
        return RunState::Running;
    return form.state<AnimationState>().tickCount == Variant(std::int16_t { 0 }) ? RunState::Idle : RunState::Finished;
}

} // namespace velmora::animation
