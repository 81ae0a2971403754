// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A test build of Velmora for driving the real window from outside a test framework:
//   window_driver runs N      plays N whole runs, checking each end, and prints peak memory;
//   window_driver fail-at K   shows the window with its K-th control operation refused;
//   window_driver leak-after-runs N   plays N runs and then leaks a block of its own.
#include <animation/Doppler.h>
#include <app/VelmoraProgram.h>
#include <core/RuntimeError.h>
#include <qt/FormWindow.h>

#include <QApplication>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using velmora::toolkit::qt::FormWindow;

namespace {

long peakResidentKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int playRuns(FormWindow& window, int runs)
{
    velmora::toolkit::desktop::Host& host = window.host();
    host.start();
    QCoreApplication::processEvents();
    const std::size_t start = host.indexOf("Command1", 0).value();
    const std::size_t timer = host.indexOf("Timer1").value();
    long afterFirst = 0;
    for (int run = 1; run <= runs; ++run) {
        host.click(start);
        // Only the driver's own ticks reach the window: the real timer runs, its ticks reach nothing.
        window.findChild<QTimer*>(QStringLiteral("Timer1"))->blockSignals(true);
        while (host.timerRunning(timer)) {
            host.timerDue(timer);
            QCoreApplication::processEvents(); // paints what the tick changed
        }
        const double ticks = host.runtime().form().state<velmora::animation::AnimationState>().tickCount.toDouble();
        const auto& shape = host.runtime().form().record("Shape1");
        if (ticks != 501 || shape.left != 0 || shape.top != 840 || shape.width != 615 || shape.height != 615
            || shape.fillColour != 0x00FF0000u || shape.visible || host.ended()) {
            std::fprintf(stderr, "run %d did not end at rest (%g ticks)\n", run, ticks);
            return 1;
        }
        if (run == std::min(runs, 10))
            afterFirst = peakResidentKiB();
    }
    const long atEnd = peakResidentKiB();
    std::printf("runs %d peak_rss_after_10_kib %ld peak_rss_at_end_kib %ld\n", runs, afterFirst, atEnd);
    // Flat: what the first runs reached is all the program ever needs. Asked only of runs beyond
    // the first ten: within them the two readings are moments apart, and under valgrind the peak
    // moves with the code it translates between them.
    return runs <= 10 || atEnd - afterFirst <= 512 ? 0 : 1;
}

// Written through, so that the allocation is made and then lost.
char* volatile lostBlock = nullptr;

} // namespace

int main(int argc, char** argv)
{
    const bool leaking = argc == 3 && std::strcmp(argv[1], "leak-after-runs") == 0;
    if (argc != 3 || (std::strcmp(argv[1], "runs") != 0 && std::strcmp(argv[1], "fail-at") != 0 && !leaking)) {
        std::fprintf(stderr, "usage: window_driver runs N | fail-at K | leak-after-runs N\n");
        return 64;
    }
    const long number = std::strtol(argv[2], nullptr, 10);
    QApplication application(argc, argv);
    FormWindow window(velmora::app::velmoraProgram());
    if (std::strcmp(argv[1], "fail-at") != 0) {
        const int status = playRuns(window, int(number));
        if (leaking) {
            // A leak of the program's own, which the leak checker's suppressions must not hide.
            lostBlock = new char[344];
            lostBlock = nullptr;
        }
        return status;
    }

    long seen = 0;
    window.host().runtime().form().setOperationHook([&seen, number](const velmora::toolkit::Operation&) {
        if (++seen == number)
            throw velmora::toolkit::RuntimeError(
                velmora::toolkit::ErrorCode::InvalidPropertyValue, "refused by the test");
    });
    window.host().start();
    if (window.host().ended())
        return window.host().exitStatus();
    return QApplication::exec();
}
