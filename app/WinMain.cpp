// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VelmoraProgram.h"

#include <win32/Application.h>

#include <windows.h>

// The program takes no command line.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // Before anything can load a DLL: by name, only from the system folder. Windows 8 on has it,
    // Windows 7 only with KB2533623, so it is looked up rather than imported.
    using SetDefault = BOOL(WINAPI*)(DWORD);
    if (const auto setDefault = reinterpret_cast<SetDefault>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories"))))
        setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    return velmora::toolkit::win32::runProgram(velmora::app::velmoraProgram());
}
