// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "VelmoraProgram.h"

#include <win32/Application.h>

#include <windows.h>

// The program takes no command line.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return velmora::toolkit::win32::runProgram(velmora::app::velmoraProgram());
}
