// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::toolkit::win32 {

/** Something drawn on a window's surface, as a screen reader is to find it. */
struct AccessibleItem {
    std::wstring name;
    std::wstring description;
    long role = 0; // an MSAA role, ROLE_SYSTEM_*
    RECT place {}; // in the window's client pixels
    bool visible = true;
};

/** What a window's accessible object says beyond the system's own for that window. */
struct AccessibleAnswers {
    std::optional<std::wstring> name;
    std::optional<std::wstring> description;
    std::optional<long> role;
    /** The items drawn on the window, after the system's children (its child windows). */
    std::function<std::vector<AccessibleItem>()> items;
};

/**
 * The answer to WM_GETOBJECT for a window's client area: the system's own accessible object for
 * it, with the answers given in its place. Loads oleacc and COM on first use only, so that a start
 * without a screen reader pays nothing for them. Returns 0 where the request is not for the
 * client area or the system cannot answer, for DefWindowProc to take it.
 */
LRESULT answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleAnswers& answers);

} // namespace velmora::toolkit::win32
