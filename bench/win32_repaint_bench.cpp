// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A tick with the repaint it causes, against a repaint of the whole window, on the Win32 window
// (under Wine, in an X server). The same two measures as the Qt benchmark; Google Benchmark has
// no Windows build in Debian, so batches are timed here and their median reported.
#include <app/VelmoraProgram.h>
#include <win32/Application.h>
#include <win32/FormWindow.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using velmora::toolkit::win32::FormWindow;

namespace {

void restart(FormWindow& window)
{
    window.host().click(window.host().indexOf("Command1", 0).value());
    UpdateWindow(window.handle());
}

template <typename Step> void measure(const char* name, FormWindow& window, double minSeconds, Step&& step)
{
    using Clock = std::chrono::steady_clock;
    constexpr int batch = 50;
    std::vector<double> perIteration;
    const auto end = Clock::now() + std::chrono::duration<double>(minSeconds);
    restart(window);
    while (Clock::now() < end || perIteration.size() < 5) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) {
            step();
            if (!window.host().runtime().form().record("Timer1").enabled)
                restart(window);
        }
        perIteration.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / batch);
    }
    std::sort(perIteration.begin(), perIteration.end());
    std::printf("%-20s median %8.1f us  min %8.1f us  max %8.1f us  (%zu batches of %d)\n", name,
        perIteration[perIteration.size() / 2], perIteration.front(), perIteration.back(), perIteration.size(), batch);
}

} // namespace

int main()
{
    const char* minTime = std::getenv("VELMORA_BENCH_MIN_TIME");
    const double minSeconds = minTime ? std::atof(minTime) : 0.5;
    {
        FormWindow window(velmora::app::velmoraProgram());
        window.host().start();
        // A window that could not be made would measure nothing.
        if (window.host().ended())
            return 1;
        const std::size_t timer = window.host().indexOf("Timer1").value();
        velmora::toolkit::win32::handlePendingMessages();
        const HWND handle = window.handle();
        // UpdateWindow paints what is invalid at once, as the next pass of the loop would.
        measure("tickWithRepaint", window, minSeconds, [&] {
            window.host().timerDue(timer);
            UpdateWindow(handle);
        });
        // The floor: a paint cycle of four pixels, which is mostly the system's own cost.
        measure("fourPixelRepaint", window, minSeconds, [&] {
            const RECT corner { 0, 0, 2, 2 };
            InvalidateRect(handle, &corner, FALSE);
            UpdateWindow(handle);
        });
        measure("wholeWindowRepaint", window, minSeconds, [&] {
            InvalidateRect(handle, nullptr, FALSE);
            UpdateWindow(handle);
        });
    }
    return 0;
}
