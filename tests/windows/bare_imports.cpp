// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A program of no code of its own beyond what velmora.exe shares with every program of its kind:
// the same imports, the same search policy as its first act and the same load configuration, and
// the system's own button and edit in a window, shown and painted. What Wine loads for it, it loads for any program.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr,
        instance, nullptr);
    CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 25, window, nullptr, instance, nullptr);
    CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 0, 30, 180, 100, window,
        nullptr, instance, nullptr);
    // Shown and painted, as the system draws its controls in the desktop's theme.
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    const ULONGLONG until = GetTickCount64() + 500;
    MSG message;
    while (GetTickCount64() < until) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        Sleep(10);
    }
    const bool drawn = GetStockObject(WHITE_BRUSH) != nullptr;
    DestroyWindow(window);
    return drawn ? 0 : 1;
}
