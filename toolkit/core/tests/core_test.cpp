// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <core/Form.h>
#include <core/FormRuntime.h>
#include <core/Numbers.h>
#include <core/RuntimeError.h>
#include <core/Variant.h>

#include <core/testing/OperationProbe.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velmora::toolkit;

namespace {

// A window with one control of each kind the contract reaches, and an array with a gap.
WindowDescription smallWindow()
{
    // Label1 has elements 0 and 2 so that asking for 1 meets an array with a missing element.
    // Timer1 starts disabled, so its ticks are refused until a test enables it.
    return {
        .name = "Small",
        .controls = {
            {.name = "Shape1", .kind = ControlKind::Shape, .left = 0, .top = 840, .width = 615, .height = 615},
            {.name = "Timer1", .kind = ControlKind::Timer, .enabled = false, .intervalMs = 100},
            {.name = "Label1", .element = 0, .kind = ControlKind::Label},
            {.name = "Label1", .element = 2, .kind = ControlKind::Label},
            {.name = "Text1", .element = 0, .kind = ControlKind::TextBox, .width = 6615},
        },
    };
}

struct Int16Case {
    double value;
    std::optional<std::int16_t> expected; // none: Overflow
};

class ToInt16 : public ::testing::TestWithParam<Int16Case> { };

TEST_P(ToInt16, RoundsHalfToEvenAndRejectsWhatDoesNotFit)
{
    const Int16Case c = GetParam();
    if (c.expected) {
        EXPECT_EQ(toInt16(c.value), *c.expected);
    } else {
        // Caught by hand because EXPECT_THROW would accept any RuntimeError, and toInt16 also
        // raises InvalidCall.
        try {
            toInt16(c.value);
            FAIL() << "no error for " << c.value;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.code(), ErrorCode::Overflow);
        }
    }
}

// 614.5 and 615.5 go to 614 and 616, which tells half-to-even from half-up. At the lower edge
// -32768.5 rounds to the even -32768 and fits, while -32768.6 rounds to -32769 and does not.
INSTANTIATE_TEST_SUITE_P(Table, ToInt16,
    ::testing::Values(Int16Case { 614.5, 614 }, Int16Case { 615.5, 616 }, Int16Case { 615, 615 }, Int16Case { -0.5, 0 },
        Int16Case { 2.5, 2 }, Int16Case { -1.5, -2 }, Int16Case { 32767.4, 32767 }, Int16Case { 32767.5, std::nullopt },
        Int16Case { -32768.5, -32768 }, Int16Case { -32768.6, std::nullopt },
        Int16Case { std::numeric_limits<double>::infinity(), std::nullopt }));

TEST(Numbers, NaNIsAnInvalidCallForEveryConversion)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The unary plus turns each lambda into a plain function pointer; without it the three would
    // have different types and the list could not be deduced.
    for (auto convert :
        { +[](double v) { toInt16(v); }, +[](double v) { integerPart(v); }, +[](double v) { toSingle(v); } }) {
        try {
            convert(nan);
            // ADD_FAILURE, unlike FAIL, does not return, so the remaining conversions are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.code(), ErrorCode::InvalidCall);
        }
    }
}

TEST(Numbers, IntegerPartIsTheFloor)
{
    EXPECT_EQ(integerPart(13.23), 13);
    EXPECT_EQ(integerPart(13.0), 13);
    EXPECT_EQ(integerPart(0.998), 0);
    // These two negative values separate floor from both truncation and subtracting one from every
    // negative number.
    EXPECT_EQ(integerPart(-0.5), -1);
    EXPECT_EQ(integerPart(-2.0), -2);
}

TEST(Numbers, ToSingleOverflowsPastTheSingleRange)
{
    EXPECT_EQ(toSingle(3263.0), 3263.0f);
    // The largest finite float is about 3.4e38, so 1e39 is a valid double that cannot be narrowed.
    EXPECT_THROW(toSingle(1e39), RuntimeError);
    EXPECT_THROW(toSingle(-1e39), RuntimeError);
}

TEST(Numbers, PackColourPutsRedInTheLowByte)
{
    EXPECT_EQ(packColour(0, 0, 255), 0x00FF0000u);
    // Three different levels show a swapped channel: 20 is 0x14 in the low byte, 251 is 0xFB in
    // the middle and 4 is on top.
    EXPECT_EQ(packColour(20, 251, 4), 0x0004FB14u);
    EXPECT_EQ(packColour(255, 255, 255), 0x00FFFFFFu);
    EXPECT_THROW(packColour(256, 0, 0), RuntimeError);
    EXPECT_THROW(packColour(0, -1, 0), RuntimeError);
}

TEST(Variant, KeepsTheWiderKindOfItsOperands)
{
    using K = Variant::Kind;
    const Variant one(std::int16_t { 1 });
    EXPECT_EQ((Variant(std::int16_t { 250 }) + one).kind(), K::Int16);
    EXPECT_EQ((Variant(std::int16_t { 250 }) - Variant(250.0)).kind(), K::Double);
    EXPECT_EQ((Variant(std::int16_t { 2 }) * Variant(1.5f)).kind(), K::Single);
    // The exception to taking the wider operand: Int32 with Single gives Double, because a float's
    // mantissa cannot hold every 32-bit integer.
    EXPECT_EQ((Variant(std::int32_t { 2 }) * Variant(1.5f)).kind(), K::Double);
    EXPECT_EQ((Variant(std::int16_t { 255 }) - Variant(std::int16_t { 256 })).toDouble(), -1);
}

TEST(Variant, AnIntegerThatOutgrowsItsKindMovesUpInsteadOfOverflowing)
{
    // 501 * 100 = 50100 is past 32767 but fits in 32 bits, so the result moves up one kind only.
    const Variant product = Variant(std::int16_t { 501 }) * Variant(std::int16_t { 100 });
    EXPECT_EQ(product.kind(), Variant::Kind::Int32);
    EXPECT_EQ(product.toDouble(), 50100);
    // 4,000,000,000 is past 2147483647, and the next step for an integer result is Double, not
    // Single.
    const Variant big = Variant(std::int32_t { 2'000'000'000 }) + Variant(std::int32_t { 2'000'000'000 });
    EXPECT_EQ(big.kind(), Variant::Kind::Double);
    EXPECT_EQ(big.toDouble(), 4e9);
    // Nothing is wider than Double, so an infinite product has to raise an error.
    EXPECT_THROW(Variant(1e308) * Variant(10.0), RuntimeError);
}

TEST(Variant, ComparesValuesAcrossKinds)
{
    EXPECT_EQ(Variant(std::int16_t { 3 }), Variant(3.0));
    EXPECT_LT(Variant(std::int16_t { 250 }), Variant(250.5f));
    EXPECT_GT(Variant(std::int32_t { 501 }), Variant(std::int16_t { 500 }));
}

TEST(Form, ReadsBackExactlyTheFractionalTwipsLastSet)
{
    Form form(smallWindow(), {});
    const Control shape = form.control("Shape1");
    EXPECT_EQ(shape.top(), 840.0f);
    // Exact comparison is intended: a float survives the trip through the double that a set
    // carries. 837 twips is 55.8 pixels, so snapping to whole pixels would show, and -3 shows that
    // a position, unlike a size, may be negative.
    for (const float value : { 837.0f, 0.1f, 1147.5f, 6513.25f, -3.0f }) {
        shape.setTop(value);
        EXPECT_EQ(shape.top(), value);
    }
    shape.setHeight(615.0f + 3.0f * 0.1f);
    // Read through a fresh Control, which proves that the value lives in the form's record and not
    // in the reference.
    EXPECT_EQ(form.control("Shape1").height(), 615.0f + 3.0f * 0.1f);
}

TEST(Form, ReachesArrayElementsByNumber)
{
    Form form(smallWindow(), {});
    // 2 is the element's number, not its position: it is the second Label1 in the description. The
    // checks below also show that element 0 is left alone.
    form.control("Label1", 2).setVisible(false);
    EXPECT_FALSE(form.record("Label1", 2).visible);
    EXPECT_TRUE(form.record("Label1", 0).visible);
    EXPECT_EQ(form.control("Text1", 0).width(), 6615.0f);
}

// The name becomes part of the GoogleTest test name, so it must be unique and made of letters and
// digits. The operation is a plain function pointer, so its lambda cannot capture.
struct FailureCase {
    const char* name;
    void (*operation)(Form&);
    ErrorCode expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase.
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class FormFailure : public ::testing::TestWithParam<FailureCase> { };

TEST_P(FormFailure, IsARunTimeErrorAndChangesNothing)
{
    Form form(smallWindow(), {});
    // A copy is needed because records() is a view of the form's own storage and would follow any
    // change.
    const std::vector<ControlRecord> before(form.records().begin(), form.records().end());
    try {
        GetParam().operation(form);
        FAIL() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), GetParam().expected) << error.what();
    }
    // With both ends given, std::equal compares the lengths as well as each record.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), form.records().begin(), form.records().end()));
}

// Each case breaks one rule only. TimerHasNoLeft and LabelHasNoFill pass values that would be
// acceptable elsewhere, so the property itself is what gets refused; 0x01000000 is the first
// number past white, 0x00FFFFFF.
INSTANTIATE_TEST_SUITE_P(Kinds, FormFailure,
    ::testing::Values(FailureCase { "MissingControl", [](Form& f) { f.control("Shape2"); }, ErrorCode::ObjectRequired },
        FailureCase { "MissingElement", [](Form& f) { f.control("Label1", 1); }, ErrorCode::ElementMissing },
        FailureCase { "ElementOfNonArray", [](Form& f) { f.control("Shape1", 0); }, ErrorCode::NotAnArray },
        FailureCase { "ArrayWithoutElement", [](Form& f) { f.control("Label1"); }, ErrorCode::NotAnArray },
        FailureCase {
            "TimerHasNoLeft", [](Form& f) { f.control("Timer1").setLeft(1); }, ErrorCode::PropertyNotSupported },
        FailureCase { "LabelHasNoFill", [](Form& f) { f.control("Label1", 0).setFillColour(0); },
            ErrorCode::PropertyNotSupported },
        FailureCase {
            "NegativeWidth", [](Form& f) { f.control("Shape1").setWidth(-3); }, ErrorCode::InvalidPropertyValue },
        FailureCase {
            "NegativeHeight", [](Form& f) { f.control("Shape1").setHeight(-0.5f); }, ErrorCode::InvalidPropertyValue },
        FailureCase { "InfiniteLeft",
            [](Form& f) { f.control("Shape1").setLeft(std::numeric_limits<float>::infinity()); },
            ErrorCode::InvalidPropertyValue },
        FailureCase { "NaNTop", [](Form& f) { f.control("Shape1").setTop(std::numeric_limits<float>::quiet_NaN()); },
            ErrorCode::InvalidPropertyValue },
        FailureCase { "ColourPastWhite", [](Form& f) { f.control("Shape1").setFillColour(0x01000000); },
            ErrorCode::InvalidPropertyValue }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Form, AHookSeesEveryOperationAndCanRefuseOne)
{
    Form form(smallWindow(), {});
    velmora::testsupport::OperationProbe probe(form);
    // The log is still empty, so this picks the second operation from here: setLeft passes and
    // setTop is refused.
    probe.failAt(2);
    form.control("Shape1").setLeft(13);
    EXPECT_THROW(form.control("Shape1").setTop(1), RuntimeError);
    // The refused set is counted too. Reading through record() is not an operation, so the checks
    // below add nothing to the log.
    ASSERT_EQ(probe.log().size(), 2u);
    EXPECT_EQ(form.record("Shape1").left, 13.0f);
    // Still the starting value, because the hook runs before the new one is stored.
    EXPECT_EQ(form.record("Shape1").top, 840.0f);
}

// The handlers hold references to the arguments, so the caller's counters must outlive the
// runtime. No control called Command1 exists in the window; click() compares only the bound name.
ProgramDescription countingProgram(int& loads, int& ticks, std::vector<std::int16_t>& clicks)
{
    return {
        .window = smallWindow(),
        .onLoad = [&loads](Form&) { ++loads; },
        .clickControl = "Command1",
        .onClick = [&clicks](Form&, std::int16_t element) { clicks.push_back(element); },
        .timerControl = "Timer1",
        .onTimer =
            [&ticks](Form& form) {
                // The count goes up before the failing set, so the tick that ends the program is
                // counted as well. A width of -1 raises InvalidPropertyValue.
                if (++ticks == 2)
                    form.control("Shape1").setWidth(-1);
            },
    };
}

TEST(FormRuntime, DeliversOnlyBoundEventsAndTicksOnlyAnEnabledTimer)
{
    int loads = 0, ticks = 0;
    std::vector<std::int16_t> clicks;
    FormRuntime runtime(countingProgram(loads, ticks, clicks));
    runtime.load();
    runtime.click("Command1", 0);
    runtime.click("Command1", 3);
    runtime.click("Label1", 0);
    // The name is the bound one, so the disabled timer alone makes this false.
    EXPECT_FALSE(runtime.tick("Timer1"));
    runtime.form().control("Timer1").setEnabled(true);
    EXPECT_TRUE(runtime.tick("Timer1"));
    // Label1 is not the bound timer, so this is refused by name, whatever its own enabled flag
    // says.
    EXPECT_FALSE(runtime.tick("Label1"));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(ticks, 1);
    // The element number is passed on unchanged, and the click on Label1 has left no entry.
    EXPECT_EQ(clicks, (std::vector<std::int16_t> { 0, 3 }));
}

TEST(FormRuntime, AnUntrappedErrorIsKeptAndEndsEveryDelivery)
{
    int loads = 0, ticks = 0;
    std::vector<std::int16_t> clicks;
    FormRuntime runtime(countingProgram(loads, ticks, clicks));
    runtime.form().control("Timer1").setEnabled(true);
    runtime.tick("Timer1");
    // The second tick is the one whose handler fails; the error stays inside the runtime and does
    // not reach this call.
    runtime.tick("Timer1");
    EXPECT_TRUE(runtime.ended());
    // The timer is still enabled, so it is the kept error that stops this tick.
    EXPECT_FALSE(runtime.tick("Timer1"));
    runtime.click("Command1", 0);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(clicks.empty());
    // 380 is InvalidPropertyValue; a 51 here would mean that the handler's own error had been
    // replaced by InternalError.
    EXPECT_EQ(runtime.error()->number(), 380);
    // The detail naming the control and property is carried into what() along with the
    // description.
    EXPECT_NE(std::string(runtime.error()->what()).find("Shape1.Width"), std::string::npos);
}

} // namespace
