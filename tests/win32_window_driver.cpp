// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A test build of the Windows program for driving the real window from outside:
//   win32_window_driver fail-at K   shows the window with its K-th control operation refused;
//   win32_window_driver frame       prints the frame Windows (or Wine) puts round the shown
//                                   window's client area: left, top, right, bottom, in pixels.
#include <app/VelmoraProgram.h>
#include <win32/Application.h>
#include <win32/FormWindow.h>


#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "frame") == 0) {
        velmora::toolkit::win32::FormWindow window(velmora::app::velmoraProgram());
        window.host().start();
        RECT outer {};
        RECT client {};
        GetWindowRect(window.handle(), &outer);
        GetClientRect(window.handle(), &client);
        MapWindowPoints(window.handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        std::printf("frame %ld %ld %ld %ld\n", client.left - outer.left, client.top - outer.top,
            outer.right - client.right, outer.bottom - client.bottom);
        return 0;
    }
    if (argc != 3 || std::strcmp(argv[1], "fail-at") != 0) {
        std::fprintf(stderr, "usage: win32_window_driver fail-at K | frame\n");
        return 64;
    }
    const long number = std::strtol(argv[2], nullptr, 10);
    int status = 0;
    {
        velmora::toolkit::win32::FormWindow window(velmora::app::velmoraProgram());
        long seen = 0;
        window.host().runtime().form().setOperationHook([&seen, number](const velmora::toolkit::Operation&) {
            if (++seen == number)
                throw velmora::toolkit::RuntimeError(
                    velmora::toolkit::ErrorCode::InvalidPropertyValue, "refused by the test");
        });
        status = velmora::toolkit::win32::runWindow(window);
    }
    return status;
}
