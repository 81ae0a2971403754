// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <animation/Doppler.h>
#include <core/FormRuntime.h>
#include <app/VelmoraProgram.h>

#include <benchmark/benchmark.h>

namespace {

using namespace velmora;

// One iteration is one tick; runs follow each other, so every phase and the end of a run count,
// and one Start in 501 ticks.
void handleTimerTickOverWholeRuns(benchmark::State& state)
{
    toolkit::FormRuntime runtime(app::velmoraProgram());
    runtime.load();
    toolkit::Form& form = runtime.form();
    const toolkit::ControlRecord& timer = form.record("Timer1");
    animation::handleStartClick(form, 0);
    for (auto _ : state) {
        animation::handleTimerTick(form);
        if (!timer.enabled)
            animation::handleStartClick(form, 0);
    }
    benchmark::DoNotOptimize(form.record("Shape1").left);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(handleTimerTickOverWholeRuns)->Unit(benchmark::kNanosecond);

} // namespace
