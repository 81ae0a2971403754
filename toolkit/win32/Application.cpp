// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"

#include "Content.h"
#include "FormWindow.h"

#include <windows.h>

namespace velmora::toolkit::win32 {

namespace {

// The timers' due times arrive as messages too, so that this loop and every modal loop of the
// system deliver them alike.
int runMessageLoop(FormWindow& window)
{
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1)
            return got == 0 ? int(message.wParam) : 1;
        if (window.preTranslate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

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
