// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A tick with the repaint it causes, against a repaint of the whole window, on the offscreen
// platform at the scale that QT_SCALE_FACTOR gives.
#include <qt/FormWindow.h>
#include <app/VelmoraProgram.h>

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using velmora::toolkit::qt::FormWindow;

namespace {

FormWindow* window = nullptr;

void restart()
{
    window->fireClick("Command1", 0);
    // The benchmark delivers the ticks itself; the real timer would add some of its own.
    window->timer("Timer1")->stop();
    QCoreApplication::processEvents();
}

void tickWithRepaint(benchmark::State& state)
{
    restart();
    for (auto _ : state) {
        window->fireTimer("Timer1");
        QCoreApplication::processEvents();
        if (!window->runtime().form().record("Timer1").enabled) {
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
    form.load();
    form.showCentred();
    QCoreApplication::processEvents();
    window = &form;
    // --count-ticks N / --count-repaints N: a fixed amount of work, for instruction counters.
    if (argc == 3 && (qstrcmp(argv[1], "--count-ticks") == 0 || qstrcmp(argv[1], "--count-repaints") == 0)) {
        const bool ticks = qstrcmp(argv[1], "--count-ticks") == 0;
        restart();
        for (int i = 0, n = std::atoi(argv[2]); i < n; ++i) {
            if (ticks)
                window->fireTimer("Timer1");
            else
                window->update();
            QCoreApplication::processEvents();
            if (!window->runtime().form().record("Timer1").enabled)
                restart();
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
