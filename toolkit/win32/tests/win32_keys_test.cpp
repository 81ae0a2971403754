// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The Win32 binding's keys as the host's: every Enter, modifier and repeat passed on as it is.
#include <win32/FormWindow.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace velmora::toolkit;
using desktop::Key;

// Runs a table of keyboard messages through win32::toolkitKey and compares the key press it
// returns with the expected one. Each row gives a message, its lParam flags and the keys held
// down; the test builds the key state from that list, so the real keyboard plays no part. Rows
// that expect nullopt are input that must give no key press.
constexpr LPARAM extended = LPARAM(1) << 24; // the keypad's Enter
// Windows sets this bit on a key-down when the key was already down before it.
constexpr LPARAM repeated = LPARAM(1) << 30;

struct KeyCase {
    const char* name;
    UINT message;
    WPARAM virtualKey;
    LPARAM flags;
    std::vector<int> held;
    std::optional<desktop::KeyPress> expected;
};

class Keys : public testing::TestWithParam<KeyCase> { };

TEST_P(Keys, AreOnlyMappedOntoTheHostsKeys)
{
    const KeyCase& c = GetParam();
    BYTE keyboard[256] {};
    // The high bit of a key's byte means it is down, as in GetKeyboardState.
    for (const int key : c.held)
        keyboard[key] = 0x80;
    const MSG message { .message = c.message, .wParam = c.virtualKey, .lParam = c.flags };
    const std::optional<desktop::KeyPress> press = win32::toolkitKey(message, keyboard);
    // Fatal on a mismatch, since the comparisons below dereference both optionals.
    ASSERT_EQ(press.has_value(), c.expected.has_value());
    if (!press)
        return;
    EXPECT_EQ(press->key, c.expected->key);
    EXPECT_EQ(press->shift, c.expected->shift);
    EXPECT_EQ(press->control, c.expected->control);
    EXPECT_EQ(press->alt, c.expected->alt);
    EXPECT_EQ(press->meta, c.expected->meta);
    EXPECT_EQ(press->autoRepeat, c.expected->autoRepeat);
}

// Alt arrives in two ways: as WM_SYSKEYDOWN with no key marked as held, and as WM_KEYDOWN with
// VK_MENU down. VK_RETURN equals the carriage return character, 13, so the WM_CHAR row proves that
// the message is looked at and not just wParam.
INSTANTIATE_TEST_SUITE_P(Table, Keys,
    testing::Values(KeyCase { "Enter", WM_KEYDOWN, VK_RETURN, 0, {}, desktop::KeyPress { .key = Key::Enter } },
        KeyCase { "KeypadEnter", WM_KEYDOWN, VK_RETURN, extended, {}, desktop::KeyPress { .key = Key::Enter } },
        KeyCase { "ShiftEnter", WM_KEYDOWN, VK_RETURN, 0, { VK_SHIFT },
            desktop::KeyPress { .key = Key::Enter, .shift = true } },
        KeyCase { "CtrlKeypadEnter", WM_KEYDOWN, VK_RETURN, extended, { VK_CONTROL },
            desktop::KeyPress { .key = Key::Enter, .control = true } },
        KeyCase { "AltKeypadEnter", WM_SYSKEYDOWN, VK_RETURN, extended, {},
            desktop::KeyPress { .key = Key::Enter, .alt = true } },
        KeyCase { "AltEnterHeld", WM_KEYDOWN, VK_RETURN, 0, { VK_MENU },
            desktop::KeyPress { .key = Key::Enter, .alt = true } },
        KeyCase { "WindowsKeyEnter", WM_KEYDOWN, VK_RETURN, 0, { VK_RWIN },
            desktop::KeyPress { .key = Key::Enter, .meta = true } },
        KeyCase { "EnterRepeated", WM_KEYDOWN, VK_RETURN, repeated, {},
            desktop::KeyPress { .key = Key::Enter, .autoRepeat = true } },
        KeyCase { "CtrlSpace", WM_KEYDOWN, VK_SPACE, 0, { VK_CONTROL },
            desktop::KeyPress { .key = Key::Space, .control = true } },
        KeyCase {
            "ShiftTab", WM_KEYDOWN, VK_TAB, 0, { VK_SHIFT }, desktop::KeyPress { .key = Key::Tab, .shift = true } },
        KeyCase { "OtherKey", WM_KEYDOWN, 'A', 0, {}, std::nullopt },
        KeyCase { "EnterReleased", WM_KEYUP, VK_RETURN, 0, {}, std::nullopt },
        KeyCase { "TheTypedCharacter", WM_CHAR, VK_RETURN, 0, {}, std::nullopt }),
    [](const auto& info) { return info.param.name; });

} // namespace
