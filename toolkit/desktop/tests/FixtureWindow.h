// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <core/FormRuntime.h>
#include <core/WindowDescription.h>

namespace velmora::toolkit::desktop::fixtures {

/**
 * A window with a control of every kind, two of them elements of one array, in an order that mixes
 * the layers: picture (0), button (1), timer (2), text box (3), shape (4), labels (5, 6).
 */
inline WindowDescription fixtureWindow()
{
    return {
        .name = "Fixture",
        .caption = "Fixture",
        .clientWidth = 6915,
        .clientHeight = 5835,
        .backColour = 0x00FF8080,
        .font = { .family = "Serif", .points = 12 },
        .controls = {
            { .name = "Picture1", .kind = ControlKind::PictureBox, .left = 3360, .top = 2160, .width = 705,
                .height = 840, .tabIndex = 5 },
            { .name = "Command1", .element = 0, .kind = ControlKind::PushButton, .left = 0, .top = 120,
                .width = 1215, .height = 375, .tabIndex = 3, .caption = "Go" },
            { .name = "Timer1", .kind = ControlKind::Timer, .enabled = false, .intervalMs = 100 },
            { .name = "Text1", .element = 0, .kind = ControlKind::TextBox, .left = 120, .top = 3000,
                .width = 6615, .height = 2775, .tabIndex = 0 },
            { .name = "Shape1", .kind = ControlKind::Shape, .left = 0, .top = 840, .width = 615, .height = 615 },
            { .name = "Label1", .element = 2, .kind = ControlKind::Label, .left = 120, .top = 720, .width = 255,
                .height = 855, .tabIndex = 4, .backColour = 0x0080C0FF },
            { .name = "Label1", .element = 0, .kind = ControlKind::Label, .left = 1920, .top = 0, .width = 3375,
                .height = 375, .tabIndex = 2, .backColour = 0x0080C0FF, .caption = "Title" },
        },
    };
}

/** The fixture window with no handler bound: each test binds what it needs. */
inline ProgramDescription fixtureProgram()
{
    return { .window = fixtureWindow(), .clickControl = "Command1", .timerControl = "Timer1" };
}

} // namespace velmora::toolkit::desktop::fixtures
