// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VelmoraProgram.h"

#include <animation/Doppler.h>

namespace velmora::app {

using toolkit::ControlKind;

// Describes the window as data; the handlers find the controls by the names and element numbers
// given here, so both sides must change together. The two Label1 entries differ only by element:
// handleLoad hides element 2 and leaves element 0 visible. Some figures also steer the animation.
// The width of Text1 sets the step, 6615 / 500 cut to 13, and the interval of 100 ms makes a run
// of 501 ticks last about 50 seconds.
toolkit::WindowDescription velmoraWindow()
{
    // Timer1 starts disabled, so nothing moves before a click on Command1, whose element must be 0
    // for handleStartClick to accept it.
    return {
        .name = "Velmora",
        .caption = "www.velmora.example  Физика и астрономия",
        .clientWidth = 6915,
        .clientHeight = 5835,
        .backColour = 0x00FF8080,
        .font = {.family = "Times New Roman", .points = 12, .weight = 400, .charset = 204},
        .resizable = false,
        .minimiseButton = false,
        .maximiseButton = false,
        .icon = "velmora.ico",
        .accessibleDescription = "Velmora: анимация на ефекта на Доплер",
        // clang-format off
        .controls = {
            {.name = "Picture1", .kind = ControlKind::PictureBox,
             .left = 3360, .top = 2160, .width = 705, .height = 840, .tabIndex = 5,
             .backColour = 0x0080FF80, .content = "observer-arrow.jpg",
             .accessibleName = "Наблюдател",
             .accessibleDescription = "Стрелка, която сочи нагоре: наблюдателят в средата на пътя на източника"},
            {.name = "Command1", .element = 0, .kind = ControlKind::PushButton,
             .left = 0, .top = 120, .width = 1215, .height = 375, .tabIndex = 3,
             .backColour = 0x0080FF80, .caption = "Старт",
             .accessibleName = "Старт",
             .accessibleDescription = "Пуска движението на източника; натискане по време на движението го започва отначало"},
            {.name = "Timer1", .kind = ControlKind::Timer,
             .enabled = false, .intervalMs = 100},
            {.name = "Text1", .element = 0, .kind = ControlKind::TextBox,
             .left = 120, .top = 3000, .width = 6615, .height = 2775, .tabIndex = 0,
             .content = "explanation.txt", .contentEncoding = VELMORA_TEXT_ENCODING,
             .accessibleName = "Обяснение",
             .accessibleDescription = "Ефектът на Доплер, спътниковата навигация и червеното отместване"},
            {.name = "Shape1", .kind = ControlKind::Shape,
             .left = 0, .top = 840, .width = 615, .height = 615},
            {.name = "Label1", .element = 2, .kind = ControlKind::Label,
             .left = 120, .top = 720, .width = 255, .height = 855, .tabIndex = 4,
             .backColour = 0x0080C0FF},
            {.name = "Label1", .element = 0, .kind = ControlKind::Label,
             .left = 1920, .top = 0, .width = 3375, .height = 375, .tabIndex = 2,
             .backColour = 0x0080C0FF, .caption = "Velmora"},
        },
        // clang-format on
    };
}

// Joins the window to the animation. The control names bound here must match entries in
// velmoraWindow.
toolkit::ProgramDescription velmoraProgram()
{
    // The state is made by a function and held in a std::any; its type must be the AnimationState
    // that the handlers ask the form for.
    return {
        .window = velmoraWindow(),
        .newState = [] { return std::any(animation::AnimationState {}); },
        .onLoad = animation::handleLoad,
        .clickControl = "Command1",
        .onClick = animation::handleStartClick,
        .timerControl = "Timer1",
        .onTimer = animation::handleTimerTick,
    };
}

} // namespace velmora::app
