// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Numbers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::toolkit {

/**
 * The kinds of control. What a kind draws and how it behaves is the toolkit's: a label is opaque
 * with its caption centred; a text box is multi-line with a vertical scroll bar and wraps at
 * blanks; a picture box is borderless and shows its picture at its own size; a shape draws a
 * solidly filled circle with a one-pixel outline; a push button is neither default nor cancel.
 */
enum class ControlKind { PictureBox, PushButton, Timer, TextBox, Shape, Label };

/** Controls that are windows of their own lie above those drawn on the window's surface. */
constexpr bool isWindowed(ControlKind kind) noexcept
{
    return kind == ControlKind::PictureBox || kind == ControlKind::PushButton || kind == ControlKind::TextBox;
}

struct FontDescription {
    std::string family;
    int points = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
};

struct ControlDescription {
    std::string name;
    std::optional<std::int16_t> element; // set for an element of a control array
    ControlKind kind = ControlKind::Label;
    Twips left = 0;
    Twips top = 0;
    Twips width = 0;
    Twips height = 0;
    std::optional<int> tabIndex;
    bool visible = true;
    bool enabled = true;
    int intervalMs = 0;
    std::optional<ColourValue> backColour; // none: the system colour for the kind
    std::string caption; // UTF-8
    // File name of a picture or a text among the program's content. A text is shown as stored,
    // every line end kept, the last one included, so that the caret reaches the empty place after
    // the last line; a binding changes only CR LF to its own control's line end.
    std::string content;
    std::string contentEncoding; // of a text resource
    std::string accessibleName;
    std::string accessibleDescription;
};

struct WindowDescription {
    std::string name;
    std::string caption;
    Twips clientWidth = 0;
    Twips clientHeight = 0;
    ColourValue backColour = 0;
    FontDescription font;
    bool resizable = false;
    bool minimiseButton = false;
    bool maximiseButton = false;
    std::string icon; // file name among the program's content
    std::string accessibleDescription;
    /** In creation order, which is also front to back within each layer. */
    std::vector<ControlDescription> controls;
};

} // namespace velmora::toolkit
