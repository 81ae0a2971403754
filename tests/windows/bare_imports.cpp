// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A program of no code of its own that imports what velmora.exe imports, with the same search
// policy and load configuration: what Wine loads for it, it loads before any program can act.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return GetSystemMetrics(SM_CXSCREEN) > 0 && GetStockObject(WHITE_BRUSH) ? 0 : 1;
}
