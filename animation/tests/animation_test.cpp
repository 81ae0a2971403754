// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <animation/Doppler.h>
#include <core/FormRuntime.h>
#include <core/WindowDescription.h>

#include <core/testing/OperationProbe.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmora;
using animation::AnimationState;
using animation::RunState;
using toolkit::ControlRecord;
using toolkit::Form;
using toolkit::FormRuntime;
using toolkit::Variant;

namespace {

/**
 * The controls the handlers touch, where the program's window has them: the circle, its timer,
 * the text box whose width sets the step, the button and the strip label.
 */
toolkit::ProgramDescription animatedProgram()
{
    using toolkit::ControlKind;
    // The expected numbers in the tests follow from these sizes: the text box width of 6615 gives
    // a step of 13, and the circle starts 615 wide and high with its top at 840.
    return {
        .window = {
            .name = "Animated",
            .clientWidth = 6915,
            .clientHeight = 5835,
            .controls = {
                { .name = "Command1", .element = 0, .kind = ControlKind::PushButton, .left = 0, .top = 120,
                    .width = 1215, .height = 375, .tabIndex = 1 },
                { .name = "Timer1", .kind = ControlKind::Timer, .enabled = false, .intervalMs = 100 },
                { .name = "Text1", .element = 0, .kind = ControlKind::TextBox, .left = 120, .top = 3000,
                    .width = 6615, .height = 2775, .tabIndex = 0 },
                { .name = "Shape1", .kind = ControlKind::Shape, .left = 0, .top = 840, .width = 615, .height = 615 },
                { .name = "Label1", .element = 2, .kind = ControlKind::Label, .left = 120, .top = 720,
                    .width = 255, .height = 855, .tabIndex = 2 },
                { .name = "Label1", .element = 0, .kind = ControlKind::Label, .left = 1920, .top = 0,
                    .width = 3375, .height = 375, .tabIndex = 3 },
            },
        },
        .newState = [] { return std::any(AnimationState {}); },
        .onLoad = animation::handleLoad,
        .clickControl = "Command1",
        .onClick = animation::handleStartClick,
        .timerControl = "Timer1",
        .onTimer = animation::handleTimerTick,
    };
}

// The Velmora window in memory, with the load event raised.
class Velmora : public ::testing::Test {
protected:
    Velmora() { runtime.load(); }

    Form& form() { return runtime.form(); }
    AnimationState& state() { return form().state<AnimationState>(); }
    // A reference to the live record, so it shows later changes; a test that needs the earlier
    // values must copy it. Reading a record is not a control operation and leaves a probe's log
    // alone.
    const ControlRecord& shape() { return form().record("Shape1"); }
    bool timerEnabled() { return form().record("Timer1").enabled; }
    void start(std::int16_t element = 0) { runtime.click("Command1", element); }
    // Ticks are counted from the present state, not from the start of the run. A failed assertion
    // leaves only this helper, and the calling test goes on.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(runtime.tick("Timer1")) << "tick " << i + 1 << " not delivered";
    }
    // Copies every record, so that two moments of a run can be compared as a whole.
    std::vector<ControlRecord> records() { return { form().records().begin(), form().records().end() }; }

    FormRuntime runtime { animatedProgram() };
};

TEST_F(Velmora, LoadHidesTheCircleAndTheStripAndSavesTheStart)
{
    // The kind needs its own check because equality goes by value: an Int16 zero equals the double
    // 0.0 on the next line.
    EXPECT_EQ(state().tickCount.kind(), Variant::Kind::Int16);
    EXPECT_EQ(state().tickCount, Variant(0.0));
    EXPECT_EQ(state().startLeft, 0.0f);
    EXPECT_EQ(state().startTop, 840.0f);
    EXPECT_EQ(state().startHeight, 615.0f);
    EXPECT_EQ(state().startWidth, 615);
    EXPECT_FALSE(shape().visible);
    // Blue is the high one of the three colour bytes and red the low one, so packColour(0, 0, 255)
    // reads 0x00FF0000.
    EXPECT_EQ(shape().fillColour, 0x00FF0000u);
    EXPECT_FALSE(form().record("Label1", 2).visible);
    EXPECT_TRUE(form().record("Label1", 0).visible);
    EXPECT_FALSE(timerEnabled());
    EXPECT_EQ(animation::runState(form()), RunState::Idle);
}

TEST_F(Velmora, FirstStartShowsTheBlueCircleAtItsStartAndRunsTheTimer)
{
    start();
    EXPECT_TRUE(shape().visible);
    EXPECT_EQ(shape().fillColour, 0x00FF0000u);
    EXPECT_EQ(shape().left, 0.0f);
    EXPECT_EQ(shape().top, 840.0f);
    EXPECT_EQ(shape().width, 615.0f);
    EXPECT_EQ(shape().height, 615.0f);
    EXPECT_TRUE(timerEnabled());
    EXPECT_EQ(state().tickCount, Variant(0.0));
    EXPECT_EQ(state().travelWidth, 6615.0f);
    EXPECT_EQ(state().stepX, 13);
    EXPECT_EQ(animation::runState(form()), RunState::Running);
}

TEST_F(Velmora, AClickOfAnotherElementChangesNothing)
{
    start();
    ticks(7);
    const auto before = records();
    const AnimationState saved = state();
    // Attached after the real start and its ticks, so the log can hold only what the ignored
    // clicks do.
    testsupport::OperationProbe probe(form());
    for (const std::int16_t element : { 1, -1, 2, 32767, -32768 })
        start(element);
    EXPECT_TRUE(probe.log().empty());
    EXPECT_EQ(records(), before);
    EXPECT_EQ(state().tickCount, saved.tickCount);
    EXPECT_EQ(state().stepX, saved.stepX);
}

TEST_F(Velmora, StepIsTheFloorOfAFiveHundredthOfTheTextBoxWidth)
{
    // The widths sit on both sides of a step: 6999 / 500 is 13.998 and gives 13, 7000 gives 14,
    // and 499 gives 0.
    for (const auto& [width, step] :
        { std::pair { 6999.0f, 13 }, { 7000.0f, 14 }, { 499.0f, 0 }, { 6615.0f, 13 }, { 0.0f, 0 } }) {
        form().control("Text1", 0).setWidth(width);
        // From the second width on, the timer is already running, so this also shows that a
        // restart works out the step anew.
        start();
        EXPECT_EQ(state().travelWidth, width);
        EXPECT_EQ(state().stepX, step) << "width " << width;
    }
}

TEST_F(Velmora, AZeroStepKeepsTheCircleAtItsStartLeftWhileItStillGrowsAndTurns)
{
    form().control("Text1", 0).setWidth(499);
    start();
    ticks(100);
    EXPECT_EQ(shape().left, 0.0f);
    // A hundred ticks of 3 on top of 615.
    EXPECT_EQ(shape().width, 915.0f);
    // At tick 100 blue is 255 - 100 = 155 (9B), green is 100 (64) and red is at its lowest, 20
    // (14).
    EXPECT_EQ(shape().fillColour, 0x009B6414u);
}

TEST(VelmoraLoad, SavesTheStartWidthRoundedHalfToEven)
{
    for (const auto& [width, saved] : { std::pair { 614.5f, 614 }, { 615.5f, 616 }, { 615.0f, 615 } }) {
        FormRuntime runtime(animatedProgram());
        runtime.form().control("Shape1").setWidth(width);
        runtime.load();
        EXPECT_EQ(runtime.form().state<AnimationState>().startWidth, saved) << width;
    }
}

TEST_F(Velmora, StartDuringARunRestartsItButKeepsWidthAndColour)
{
    start();
    ticks(120);
    // A copy, since the restart changes the record itself. The width is 615 + 120 * 3 = 975 here
    // and must survive the restart.
    const ControlRecord during = shape();
    start();
    EXPECT_EQ(state().tickCount, Variant(0.0));
    EXPECT_EQ(shape().left, 0.0f);
    EXPECT_EQ(shape().top, 840.0f);
    EXPECT_EQ(shape().height, 615.0f);
    EXPECT_EQ(shape().width, during.width);
    EXPECT_EQ(shape().fillColour, during.fillColour);
    EXPECT_TRUE(timerEnabled());
}

// What the circle's record must hold once the given tick is done; the fill is written blue, green,
// red from the high byte down.
struct TickRow {
    int tick;
    float left;
    toolkit::ColourValue fill;
    float height, width, top;
};

TEST_F(Velmora, AnUndisturbedRunPassesTheChosenTicks)
{
    // The rows stand on both sides of each change: growing to shrinking at 250 and 251, blue
    // running out at 254 and 255, red leaving its lowest level at 270 and 271, and the reset at
    // 501. At tick 500 red is 250 (FA) and green 255 - 250 = 5.
    const TickRow table[] = {
        { 1, 13, 0x00FE0114, 621, 618, 837 },
        { 250, 3250, 0x0005FA14, 2115, 1365, 90 },
        { 251, 3263, 0x0004FB14, 2109, 1362, 93 },
        { 254, 3302, 0x0001FE14, 2091, 1353, 102 },
        { 255, 3315, 0x0000EB14, 2085, 1350, 105 },
        { 270, 3510, 0x0000EB14, 1995, 1305, 150 },
        { 271, 3523, 0x0000EA15, 1989, 1302, 153 },
        { 500, 6500, 0x000005FA, 615, 615, 840 },
        { 501, 0, 0x00FF0000, 615, 615, 840 },
    };
    start();
    int done = 0;
    for (const TickRow& row : table) {
        // The rows hold tick numbers within one run, so only the difference from the row before is
        // played; they must stay in ascending order.
        ticks(row.tick - done);
        done = row.tick;
        SCOPED_TRACE("after tick " + std::to_string(row.tick));
        EXPECT_EQ(state().tickCount, Variant(static_cast<double>(row.tick)));
        EXPECT_EQ(state().tickCount.kind(), Variant::Kind::Int16);
        EXPECT_EQ(shape().left, row.left);
        EXPECT_EQ(shape().fillColour, row.fill);
        EXPECT_EQ(shape().height, row.height);
        EXPECT_EQ(shape().width, row.width);
        EXPECT_EQ(shape().top, row.top);
    }
    EXPECT_FALSE(shape().visible);
    EXPECT_FALSE(timerEnabled());
    EXPECT_EQ(animation::runState(form()), RunState::Finished);
    // With the timer disabled the tick is not delivered, so the count stays at 501 and the
    // finished state holds.
    EXPECT_FALSE(runtime.tick("Timer1"));
    EXPECT_EQ(state().tickCount, Variant(501.0));
}

TEST_F(Velmora, TheLastTickMakesItsStepAndThenEndsTheRunInOrder)
{
    using toolkit::Access;
    using toolkit::Property;
    start();
    ticks(500);
    testsupport::OperationProbe probe(form());
    ticks(1);
    std::vector<testsupport::LoggedOperation> sets;
    // The handler also reads height, width and top before it sets them; only the sets are compared
    // here.
    std::copy_if(probe.log().begin(), probe.log().end(), std::back_inserter(sets),
        [](const auto& op) { return op.access == Access::Set; });
    // The first five sets are the ordinary step of tick 501: left 501 * 13 = 6513, red 251 and
    // green 4, height 609, top 843, width 612. The other seven undo it, hide the circle and stop
    // the timer last.
    const std::vector<testsupport::LoggedOperation> expected = {
        { "Shape1", {}, Property::Left, Access::Set, 6513 },
        { "Shape1", {}, Property::FillColour, Access::Set, 0x000004FB },
        { "Shape1", {}, Property::Height, Access::Set, 609 },
        { "Shape1", {}, Property::Top, Access::Set, 843 },
        { "Shape1", {}, Property::Width, Access::Set, 612 },
        { "Shape1", {}, Property::FillColour, Access::Set, 0x00FF0000 },
        { "Shape1", {}, Property::Left, Access::Set, 0 },
        { "Shape1", {}, Property::Top, Access::Set, 840 },
        { "Shape1", {}, Property::Height, Access::Set, 615 },
        { "Shape1", {}, Property::Width, Access::Set, 615 },
        { "Shape1", {}, Property::Visible, Access::Set, 0 },
        { "Timer1", {}, Property::Enabled, Access::Set, 0 },
    };
    EXPECT_EQ(sets, expected);
}

TEST_F(Velmora, GrowingAndShrinkingChangeTheGeometryInTheirOwnOrder)
{
    using toolkit::Property;
    start();
    testsupport::OperationProbe probe(form());
    // Lists the properties touched since the last call and clears the log, so that each call
    // covers one stretch of ticks.
    auto order = [&] {
        std::vector<Property> properties;
        for (const auto& op : probe.log())
            properties.push_back(op.property);
        probe.clear();
        return properties;
    };
    ticks(1);
    // Height, width and top come twice because each new value is worked out from the current one:
    // a read, then a set. Left and colour are set without a read.
    EXPECT_EQ(order(),
        (std::vector { Property::Left, Property::FillColour, Property::Height, Property::Height, Property::Width,
            Property::Width, Property::Top, Property::Top }));
    // Goes on to tick 251, the first that shrinks; its log is dropped and tick 252 alone is
    // compared. Shrinking sets top before width, growing does the reverse.
    ticks(250);
    probe.clear();
    ticks(1);
    EXPECT_EQ(order(),
        (std::vector { Property::Left, Property::FillColour, Property::Height, Property::Height, Property::Top,
            Property::Top, Property::Width, Property::Width }));
}

TEST_F(Velmora, TheCentreStaysAndTheDiameterIsTheWidthOverAWholeRun)
{
    start();
    for (int tick = 1; tick <= 500; ++tick) {
        ticks(1);
        // The start gives 840 + 615 / 2 = 1147.5. Each tick changes the height by 6 and the top by
        // 3 the other way, so the sum holds exactly.
        ASSERT_EQ(shape().top + shape().height / 2, 1147.5f) << "tick " << tick;
        ASSERT_EQ(std::min(shape().width, shape().height), shape().width) << "tick " << tick;
        if (tick > 250) {
            // While shrinking, the left gains 13 and the width loses 3, so the right edge moves 10
            // a tick: at tick 500 it is 6500 + 615 = 7115.
            ASSERT_EQ(shape().left + shape().width, 10.0f * tick + 2115) << "tick " << tick;
        }
    }
}

// The restart resets the height to 615 but leaves the width at 1365. Another 250 growing ticks
// take both to 2115, and only the reset at tick 501 brings the width back to 615.
TEST_F(Velmora, ARestartAfterTickTwoHundredFiftyKeepsTheWidthUntilItsOwnEnd)
{
    start();
    ticks(250);
    start();
    EXPECT_EQ(shape().width, 1365.0f);
    ticks(250);
    EXPECT_EQ(shape().top, 90.0f);
    EXPECT_EQ(shape().top + shape().height, 2205.0f);
    EXPECT_EQ(shape().width, 2115.0f);
    ticks(251);
    EXPECT_FALSE(timerEnabled());
    EXPECT_EQ(shape().left, 0.0f);
    EXPECT_EQ(shape().top, 840.0f);
    EXPECT_EQ(shape().height, 615.0f);
    EXPECT_EQ(shape().width, 615.0f);
}

TEST_F(Velmora, ARunAfterAFinishedOneIsTheSameAsTheFirst)
{
    auto playRun = [&] {
        std::vector<std::vector<ControlRecord>> frames;
        start();
        frames.push_back(records());
        // The last tick turns the timer off, so the next one is refused and ends the loop.
        while (runtime.tick("Timer1"))
            frames.push_back(records());
        return frames;
    };
    const auto first = playRun();
    // One frame after the start and one for each of the 501 ticks.
    EXPECT_EQ(first.size(), 502u);
    EXPECT_EQ(playRun(), first);
}

// Every control operation of a handler is made to fail in turn: the handler stops there, the
// earlier operations stay done, nothing after it happens, and the error ends the program.
struct FaultCase {
    const char* name;
    int ticksBefore; // -1: the load event itself
    // Clicks start before the ticks are played. It is false where the first start is itself the
    // event under test.
    bool startFirst;
    // Chooses the event under test, a timer tick or a click; it has no effect when ticksBefore is
    // negative.
    bool tick;
};

// GoogleTest finds this by its name and parameter type and uses it to show the case in its
// messages.
void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

class HandlerFault : public ::testing::TestWithParam<FaultCase> { };

void deliver(FormRuntime& runtime, const FaultCase& c)
{
    if (c.ticksBefore < 0)
        runtime.load();
    else if (c.tick)
        runtime.tick("Timer1");
    else
        runtime.click("Command1", 0);
}

// Brings a new runtime to the moment just before the event under test. For the load case it
// returns before loading, because deliver raises that event.
FormRuntime prepared(const FaultCase& c)
{
    FormRuntime runtime(animatedProgram());
    if (c.ticksBefore < 0)
        return runtime;
    runtime.load();
    if (c.startFirst)
        runtime.click("Command1", 0);
    for (int i = 0; i < c.ticksBefore; ++i)
        runtime.tick("Timer1");
    return runtime;
}

// A first pass without failure records the full list of operations. Then each operation k is
// refused on a new runtime, and the result is compared with a twin on which only the first k - 1
// are replayed.
TEST_P(HandlerFault, LeavesTheEarlierStepsDoneAndTheLaterOnesUndone)
{
    const FaultCase c = GetParam();
    std::vector<testsupport::LoggedOperation> full;
    {
        FormRuntime runtime = prepared(c);
        testsupport::OperationProbe probe(runtime.form());
        deliver(runtime, c);
        ASSERT_FALSE(runtime.ended());
        full = probe.log();
    }
    ASSERT_FALSE(full.empty());
    // Counts from 1, as failAt does; k is the operation that is refused.
    for (std::size_t k = 1; k <= full.size(); ++k) {
        SCOPED_TRACE("operation " + std::to_string(k) + " refused");
        FormRuntime runtime = prepared(c);
        FormRuntime expected = prepared(c);
        testsupport::OperationProbe probe(runtime.form());
        probe.failAt(k);
        deliver(runtime, c);
        EXPECT_TRUE(runtime.ended());
        EXPECT_EQ(runtime.error()->number(), 380);
        EXPECT_EQ(runtime.error()->description(), "Невалидна стойност на свойство");
        // The refused operation is logged too, so the log holds k entries although only k - 1 took
        // effect.
        const std::vector<testsupport::LoggedOperation> attempted(full.begin(), full.begin() + std::ptrdiff_t(k));
        EXPECT_EQ(probe.log(), attempted);
        testsupport::replaySets(expected.form(), { full.begin(), full.begin() + std::ptrdiff_t(k - 1) });
        const auto records = runtime.form().records();
        const auto expectedRecords = expected.form().records();
        EXPECT_TRUE(std::equal(records.begin(), records.end(), expectedRecords.begin(), expectedRecords.end()));
        // The program has ended, so a further tick is not delivered and the log does not grow.
        EXPECT_FALSE(runtime.tick("Timer1"));
        EXPECT_EQ(probe.log().size(), k);
    }
}

// LastTick plays 500 ticks first, so the event under test is tick 501 with its step and its reset.
// GrowingTick and ShrinkingTick test ticks 11 and 301.
INSTANTIATE_TEST_SUITE_P(EveryOperation, HandlerFault,
    ::testing::Values(FaultCase { "Load", -1, false, false }, FaultCase { "FirstStart", 0, false, false },
        FaultCase { "RestartDuringRun", 40, true, false }, FaultCase { "GrowingTick", 10, true, true },
        FaultCase { "ShrinkingTick", 300, true, true }, FaultCase { "LastTick", 500, true, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HandlerFaultState, ATickRefusedAtItsFirstOperationHasAlreadyCounted)
{
    FormRuntime runtime(animatedProgram());
    runtime.load();
    runtime.click("Command1", 0);
    runtime.tick("Timer1");
    testsupport::OperationProbe probe(runtime.form());
    probe.failAt(1);
    runtime.tick("Timer1");
    // The first tick made the count 1 and left 13. The refused second one raised the count to 2
    // before its set of left failed, so left is still 13.
    EXPECT_EQ(runtime.form().state<AnimationState>().tickCount, Variant(2.0));
    EXPECT_EQ(runtime.form().record("Shape1").left, 13.0f);
}

} // namespace
