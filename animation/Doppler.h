// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <core/Form.h>
#include <core/Variant.h>

#include <cstdint>

namespace velmora::animation {

/** The seven fields that the window object holds for the animation, in twips where a length. */
struct AnimationState {
    toolkit::Variant tickCount;
    float startLeft = 0;
    float startTop = 0;
    float startHeight = 0;
    std::int16_t startWidth = 0;
    float travelWidth = 0;
    std::int16_t stepX = 0;
};

enum class RunState { Idle, Running, Finished };

/** Once, before the window first shows: hides the circle and the strip, saves the start. */
void handleLoad(toolkit::Form& form);
/** Start: puts the circle back at its start, shows it and runs the timer. */
void handleStartClick(toolkit::Form& form, std::int16_t index);
/** One step of a run: moves, resizes and recolours the circle; the 501st ends the run. */
void handleTimerTick(toolkit::Form& form);

/** Read from the state and the records, without a control operation. */
RunState runState(const toolkit::Form& form);

} // namespace velmora::animation
