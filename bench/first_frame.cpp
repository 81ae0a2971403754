// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// first_frame PROGRAM [ARGS...]: starts the program and prints, on one line, the milliseconds
// from its start to the first drawing on a window of its (one that carries its process id, so
// not a window manager's frame), its peak resident memory a settling second later, and the CPU
// time it had used by the first frame; then ends it. Watches the X server through the Damage
// extension.
#include <X11/Xatom.h>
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

#include <dirent.h>
#include <fcntl.h>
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

// Whether the window is the program's own, not a window manager's frame around it.
bool ownedBy(Display* display, Window window, pid_t pid)
{
    const Atom wmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found
        = XGetWindowProperty(display, window, wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && type == XA_CARDINAL && format == 32 && count == 1 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data)
        XFree(data);
    return found;
}

// CPU time of all the process's threads so far, in milliseconds (the scheduler's own account).
double cpuMilliseconds(pid_t pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double total = 0;
    if (DIR* folder = opendir(tasks.c_str())) {
        while (const dirent* task = readdir(folder)) {
            if (task->d_name[0] == '.')
                continue;
            std::ifstream stat(tasks + "/" + task->d_name + "/schedstat");
            double nanoseconds = 0;
            if (stat >> nanoseconds)
                total += nanoseconds / 1e6;
        }
        closedir(folder);
    }
    return total;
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
        // Its output is not ours, and helpers it starts (Wine's) must not hold our pipe open.
        if (const int null = open("/dev/null", O_WRONLY); null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            close(null);
        }
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double firstFrameMs = -1;
    double cpuMs = -1;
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
            if (!ownedBy(display, reinterpret_cast<XDamageNotifyEvent&>(event).drawable, child))
                continue;
            const auto now = std::chrono::steady_clock::now();
            firstFrameMs = std::chrono::duration<double, std::milli>(now - started).count();
            cpuMs = cpuMilliseconds(child);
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
    std::printf("first_frame_ms %.2f peak_rss_kib %ld cpu_ms %.2f\n", firstFrameMs, peak, cpuMs);
    return 0;
}
