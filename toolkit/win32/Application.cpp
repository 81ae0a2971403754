// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

#include "Content.h"
#include "FormWindow.h"

#include <windows.h>

namespace velmora::toolkit::win32 {

namespace {

// Every loop of the system's own (a held scroll bar, a menu, a window moved or sized) begins
// while an input message is handled: a button pressed or released, a key.
bool mayEnterModalLoop(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST)
        || (message >= WM_NCLBUTTONDOWN && message <= WM_NCXBUTTONDBLCLK)
        || (message > WM_MOUSEMOVE && message <= WM_MOUSELAST && message != WM_MOUSEWHEEL && message != WM_MOUSEHWHEEL);
}

void dispatch(FormWindow& window, const MSG& message)
{
    if (window.preTranslate(message))
        return;
    TranslateMessage(&message);
    // Meanwhile the timers post, so that a loop of the system's delivers their wake-ups too.
    const bool modal = mayEnterModalLoop(message.message);
    if (modal)
        window.postTimerWakeUps(true);
    DispatchMessageW(&message);
    if (modal)
        window.postTimerWakeUps(false);
}

int runMessageLoop(FormWindow& window)
{
    for (;;) {
        if (const std::optional<int> status = handleEvents(window))
            return *status;
    }
}

} // namespace

std::optional<int> handleEvents(FormWindow& window)
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            return int(message.wParam);
        dispatch(window, message);
    }
    // One wake-up for whichever comes first; a timer before the messages when both have.
    const std::vector<HANDLE>& timers = window.timerWaits();
    const DWORD count = DWORD(timers.size());
    const DWORD woke = MsgWaitForMultipleObjectsEx(count, timers.data(), INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_FAILED)
        return 1;
    if (woke - WAIT_OBJECT_0 < count)
        window.timerSignalled(woke - WAIT_OBJECT_0);
    return std::nullopt;
}

void handlePendingMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void writeErrorLine(const std::string& utf8)
{
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (!error || error == INVALID_HANDLE_VALUE) {
        // A program of the window subsystem has no console of its own; it may borrow its parent's.
        if (!AttachConsole(ATTACH_PARENT_PROCESS))
            return;
        error = GetStdHandle(STD_ERROR_HANDLE);
        if (!error || error == INVALID_HANDLE_VALUE)
            return;
    }
    DWORD mode = 0;
    DWORD written = 0;
    if (GetConsoleMode(error, &mode)) {
        const std::wstring line = widen(utf8) + L"\r\n";
        WriteConsoleW(error, line.c_str(), DWORD(line.size()), &written, nullptr);
    } else {
        const std::string line = utf8 + "\n";
        WriteFile(error, line.data(), DWORD(line.size()), &written, nullptr);
    }
}

int runWindow(FormWindow& window)
{
    window.host().start();
    if (window.host().ended())
        return window.host().exitStatus();
    return runMessageLoop(window);
}

int runProgram(ProgramDescription program)
{
    FormWindow window(std::move(program));
    return runWindow(window);
}

} // namespace velmora::toolkit::win32
