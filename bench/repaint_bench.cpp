// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A tick with the repaint it causes, against a repaint of the whole window, on the offscreen
// platform at the scale that QT_SCALE_FACTOR gives.
#include <app/VelmoraProgram.h>
#include <qt/FormWindow.h>

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using velmora::toolkit::qt::FormWindow;

namespace {

FormWindow* window = nullptr;
std::size_t start = 0;
std::size_t timer = 0;

void restart()
{
    window->host().click(start);
    // The benchmark delivers the ticks itself; the real timer would add some of its own.
    window->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    QCoreApplication::processEvents();
}

void tick()
{
    window->host().timerDue(timer);
}

void tickWithRepaint(benchmark::State& state)
{
    restart();
    for (auto _ : state) {
        tick();
        QCoreApplication::processEvents();
        if (!window->host().timerRunning(timer)) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(tickWithRepaint)->Unit(benchmark::kMicrosecond);

void wholeWindowRepaint(benchmark::State& state)
{
    restart();
    for (auto _ : state) {
        window->update();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(wholeWindowRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The text box's caret would blink into the measurements.
    QApplication::setCursorFlashTime(0);
    FormWindow form(velmora::app::velmoraProgram());
    form.host().start();
    QCoreApplication::processEvents();
    window = &form;
    start = form.host().indexOf("Command1", 0).value();
    timer = form.host().indexOf("Timer1").value();
    // --count-ticks N / --count-repaints N: a fixed amount of work, for instruction counters.
    if (argc == 3 && (qstrcmp(argv[1], "--count-ticks") == 0 || qstrcmp(argv[1], "--count-repaints") == 0)) {
        const bool ticks = qstrcmp(argv[1], "--count-ticks") == 0;
        restart();
        for (int i = 0, n = std::atoi(argv[2]); i < n; ++i) {
            if (ticks)
                tick();
            else
                window->update();
            QCoreApplication::processEvents();
            if (!window->host().timerRunning(timer))
                restart();
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
