// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// first_frame PROGRAM [ARGS...]: starts the program and prints, on one line, the milliseconds
// from its start to the first drawing on a window of its, and its peak resident memory then
// (after a settling second); then ends it. Watches the X server through the Damage extension.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

long peakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
} // a window may go before we watch it

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame PROGRAM [ARGS...]\n");
        return 64;
    }
    Display* display = XOpenDisplay(nullptr);
    int damageEvent = 0, damageError = 0;
    if (!display || !XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first_frame: no X display with the Damage extension\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double firstFrameMs = -1;
    const int fd = ConnectionNumber(display);
    while (firstFrameMs < 0) {
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(20))
            break;
        if (!XPending(display)) {
            pollfd p { fd, POLLIN, 0 };
            poll(&p, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto now = std::chrono::steady_clock::now();
            firstFrameMs = std::chrono::duration<double, std::milli>(now - started).count();
        }
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long peak = peakResidentKiB(child);
    kill(child, SIGTERM);
    int status = 0;
    // Wine's processes take a terminate signal as a request; a second later it is an order.
    for (int i = 0; i < 20 && waitpid(child, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    XCloseDisplay(display);
    if (firstFrameMs < 0) {
        std::fprintf(stderr, "first_frame: no frame within 20 s\n");
        return 1;
    }
    std::printf("first_frame_ms %.2f peak_rss_kib %ld\n", firstFrameMs, peak);
    return 0;
}
