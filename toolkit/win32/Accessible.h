// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <desktop/Host.h>

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::toolkit::win32 {

/** What a window's accessible object says beyond the system's own for that window, as the host has it. */
struct AccessibleAnswers {
    std::string name; // UTF-8; empty: the system's
    std::string description;
    std::optional<desktop::AccessibleRole> role;
    /** The items drawn on the window, front to back, after the system's children (its child windows). */
    std::function<std::vector<desktop::AccessibleItem>()> items;
};

/**
 * The answer to WM_GETOBJECT for a window's client area: the system's own accessible object for
 * it, with the answers given in its place. Loads oleacc and COM on first use only, so that a start
 * without a screen reader pays nothing for them. Returns 0 where the request is not for the
 * client area or the system cannot answer, for DefWindowProc to take it.
 */
LRESULT answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleAnswers& answers);

} // namespace velmora::toolkit::win32
