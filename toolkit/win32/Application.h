// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <core/FormRuntime.h>

#include <windows.h>

#include <optional>
#include <string>

namespace velmora::toolkit::win32 {

/**
 * Runs a program on the Windows desktop: builds its window, raises the load event, shows the
 * window centred and delivers events until the window closes. Returns the exit status.
 */
int runProgram(ProgramDescription program);

class FormWindow;
/** Raises the window's load event, shows it and delivers events until it closes; for tests too. */
int runWindow(FormWindow& window);

/**
 * One turn of the program's loop: handles every message waiting on this thread, then waits for
 * the next message or one of the window's timers, and hands a timer's wake-up to the window.
 * Returns the exit status once the loop is to end.
 */
std::optional<int> handleEvents(FormWindow& window);

/** Handles every message already waiting on this thread, without waiting; for tests and benchmarks. */
void handlePendingMessages();

/** One line on the standard error, where there is one: a pipe, a file or the parent's console. */
void writeErrorLine(const std::string& utf8);

/** A function of a system library, from the system folder only; none where this Windows lacks it. */
template <typename Function> Function systemFunction(const wchar_t* library, const char* name)
{
    const HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

} // namespace velmora::toolkit::win32
