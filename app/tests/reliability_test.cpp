// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <animation/Doppler.h>
#include <core/FormRuntime.h>
#include <app/VelmoraProgram.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>

using namespace velmora;
using animation::AnimationState;
using animation::RunState;
using toolkit::FormRuntime;

namespace {

/**
 * What the window must show, worked out in closed form from the ticks since the last Start and
 * the width the circle had then; it shares no code with the handlers.
 */
struct Oracle {
    int ticks = 0;
    bool running = false;
    bool finished = false;
    // Start does not put the width back to 615, so a Start in the middle of a run grows the circle
    // from the width it has: started again at tick 100, width 915, the next run peaks at 915 + 750
    // = 1665.
    double widthAtStart = 615;
    double width = 615;
    unsigned colour = 0xFF0000; // blue
    bool visible = false;

    // Red is the low byte and blue the third. Tick 1 gives blue 254, green 1, red 20; tick 250
    // gives 5, 250, 20. From tick 255 blue is 0 and green is 255 less red, so tick 500 gives red
    // 250, green 5.
    static unsigned ramp(int t)
    {
        const int blue = std::max(255 - t, 0);
        const int red = std::clamp(t - 250, 20, 255);
        const int green = blue > 0 ? 255 - blue : 255 - red;
        return unsigned(red) | unsigned(green) << 8 | unsigned(blue) << 16;
    }

    // The colour stays that of the last tick until the next one; left, top and height follow from
    // ticks = 0.
    void start()
    {
        ticks = 0;
        running = visible = true;
        finished = false;
        widthAtStart = width;
    }
    void tick()
    {
        ++ticks;
        colour = ramp(ticks);
        width = widthAtStart + 3.0 * std::min(ticks, 250) - 3.0 * std::max(ticks - 250, 0);
        // Tick 500 has already brought the width back to widthAtStart; tick 501 hides the circle
        // and restores the resting values.
        if (ticks > 500) {
            running = visible = false;
            finished = true;
            width = 615;
            colour = 0xFF0000;
        }
    }
    double left() const { return finished || ticks == 0 ? 0 : 13.0 * ticks; }
    double height() const { return finished ? 615 : 615 + 6.0 * std::min(ticks, 250) - 6.0 * std::max(ticks - 250, 0); }
    // Top falls by half of what the height grows, which keeps the centre at 1147.5: at tick 250 it
    // is 90 + 2115 / 2.
    double top() const { return finished ? 840 : 840 - 3.0 * std::min(ticks, 250) + 3.0 * std::max(ticks - 250, 0); }
    RunState state() const { return running ? RunState::Running : finished ? RunState::Finished : RunState::Idle; }
};

// Returns an empty string when the window agrees with the oracle, else what differs.
std::string compare(const FormRuntime& runtime, const Oracle& oracle)
{
    const auto& shape = runtime.form().record("Shape1");
    const auto& state = runtime.form().state<AnimationState>();
    std::string diff;
    // Exact comparison works because the steps are whole numbers small enough for a double to
    // carry without rounding; colours and flags convert exactly too.
    auto check = [&](const char* what, double actual, double expected) {
        if (actual != expected)
            diff += std::string(what) + " " + std::to_string(actual) + " != " + std::to_string(expected) + "; ";
    };
    check("left", shape.left, oracle.left());
    check("top", shape.top, oracle.top());
    check("width", shape.width, oracle.width);
    check("height", shape.height, oracle.height());
    check("fill", shape.fillColour, oracle.colour);
    check("visible", shape.visible, oracle.visible);
    check("timer", runtime.form().record("Timer1").enabled, oracle.running);
    check("tickCount", state.tickCount.toDouble(), oracle.finished ? 501 : oracle.ticks);
    check("state", int(animation::runState(runtime.form())), int(oracle.state()));
    check("strip", runtime.form().record("Label1", 2).visible, false);
    return diff;
}

// ru_maxrss is a high-water mark, in KiB on Linux, so a later reading is never below an earlier
// one.
long peakResidentKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(RandomEvents, EverySequenceAgreesWithTheClosedFormAfterEveryEvent)
{
    // VELMORA_SEED replays one sequence.
    const char* replay = std::getenv("VELMORA_SEED");
    const std::uint64_t first = replay ? std::strtoull(replay, nullptr, 10) : 0;
    const std::uint64_t count = replay ? 1 : 10'000;
    // The rates give short and long runs: at 0.0005 a Start comes about every 2000 events, so a
    // run can reach tick 501; at 0.05 it comes about every 20, so runs are usually cut short.
    const double startRates[] = { 0.0005, 0.002, 0.01, 0.05 };
    std::uint64_t events = 0;
    for (std::uint64_t seed = first; seed < first + count; ++seed) {
        std::mt19937_64 random(seed);
        // Taken from the seed, so a replayed seed gets the same rate.
        const double startRate = startRates[seed % 4];
        const int length = std::uniform_int_distribution<int>(1, 2000)(random);
        std::uniform_real_distribution<double> unit(0, 1);
        FormRuntime runtime(app::velmoraProgram());
        runtime.load();
        Oracle oracle;
        for (int i = 0; i < length; ++i) {
            const double roll = unit(random);
            std::string event;
            if (roll < startRate) {
                runtime.click("Command1", 0);
                oracle.start();
                event = "Start";
            } else if (roll < startRate * 1.5) {
                // Elements other than 0 are clicked half as often as Start and must change
                // nothing, so the oracle is left alone.
                const auto element = std::int16_t(std::uniform_int_distribution<int>(1, 32767)(random));
                runtime.click("Command1", element);
                event = "click of element " + std::to_string(element);
            } else {
                const bool delivered = runtime.tick("Timer1");
                // The runtime must refuse a tick exactly when the oracle is not running.
                ASSERT_EQ(delivered, oracle.running) << "seed " << seed << " event " << i;
                if (delivered)
                    oracle.tick();
                event = "tick";
            }
            ++events;
            // The streamed operands are evaluated on failure only, so error() is read only once
            // the runtime has ended.
            ASSERT_FALSE(runtime.ended()) << "seed " << seed << " event " << i << ": " << runtime.error()->what();
            const std::string diff = compare(runtime, oracle);
            ASSERT_TRUE(diff.empty()) << "seed " << seed << " (replay with VELMORA_SEED=" << seed << "), event " << i
                                      << " (" << event << "): " << diff;
        }
    }
    std::cout << "[ figures  ] " << count << " sequences, " << events << " events checked\n";
}

TEST(LongUse, TenThousandRunsEndExactlyFinishedWithFlatMemory)
{
    FormRuntime runtime(app::velmoraProgram());
    runtime.load();
    const int runs = 10'000;
    long memoryAfterFirstRuns = 0;
    for (int run = 1; run <= runs; ++run) {
        runtime.click("Command1", 0);
        int ticks = 0;
        // The last tick turns the timer off, after which tick() returns false and the loop ends.
        while (runtime.tick("Timer1"))
            ++ticks;
        ASSERT_EQ(ticks, 501);
        const auto& shape = runtime.form().record("Shape1");
        ASSERT_TRUE(shape.left == 0 && shape.top == 840 && shape.width == 615 && shape.height == 615) << "run " << run;
        ASSERT_EQ(shape.fillColour, 0x00FF0000u);
        ASSERT_FALSE(shape.visible);
        ASSERT_FALSE(runtime.form().record("Timer1").enabled);
        ASSERT_EQ(animation::runState(runtime.form()), RunState::Finished);
        // The baseline waits for 100 runs so that start-up allocations are not counted as growth.
        if (run == 100)
            memoryAfterFirstRuns = peakResidentKiB();
    }
    const long memoryAtEnd = peakResidentKiB();
    std::cout << "[ figures  ] " << runs << " runs; peak RSS " << memoryAfterFirstRuns << " KiB after 100, "
              << memoryAtEnd << " KiB after " << runs << "\n";
    // Over the 9,900 runs since the baseline, a leak of 7 bytes a run would already come to about
    // 68 KiB.
    EXPECT_LE(memoryAtEnd - memoryAfterFirstRuns, 64);
}

} // namespace
