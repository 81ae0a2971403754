// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window host on a desktop that only writes down what it is asked.
#include "FakeDesktop.h"
#include "FixtureWindow.h"

#include <desktop/Host.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace velmora::toolkit;
using namespace velmora::toolkit::desktop;
using fixtures::FakeDesktop;
using Lines = std::vector<std::string>;

// Drives the window host through its whole life on the fake desktop: build, start, clicks, timer
// wake-ups, keys, focus, painting, rescaling, errors and closing. A test adjusts the program
// description, wraps it in a Hosted, calls the host as a desktop would and compares the log.
// Handlers change only the control records; the host then turns the differences into desktop
// calls, and that translation is what most expectations pin down. These constants are positions in
// the fixture's control list, and the same numbers appear in the log, so reordering the fixture
// breaks both.
constexpr std::size_t picture = 0, button = 1, timer = 2, textBox = 3, shape = 4, strip = 5, title = 6;

// The fixture program: a click moves the shape and enables the timer, a tick disables it.
ProgramDescription program()
{
    ProgramDescription program = fixtures::fixtureProgram();
    // The name must match the entry that Hosted puts into the desktop's texts, or the build logs a
    // read error.
    program.window.controls[textBox].content = "text.txt";
    program.window.controls[textBox].contentEncoding = "windows-1251";
    program.onClick = [](Form& form, std::int16_t) {
        form.control("Shape1").setLeft(150);
        form.control("Timer1").setEnabled(true);
    };
    program.onTimer = [](Form& form) { form.control("Timer1").setEnabled(false); };
    return program;
}

// Keeps a host together with the desktop it acts on. The desktop is declared first, so it is built
// before the host and destroyed after it. The constructor does not build the window, which leaves
// a test free to change the desktop's fields first.
struct Hosted {
    FakeDesktop desktop;
    std::unique_ptr<Host> host;

    explicit Hosted(ProgramDescription described = program(), double scale = 1.0)
    {
        desktop.scaleValue = scale;
        // Stored with CR LF line ends, while the created text box is expected to receive plain LF.
        desktop.texts["text.txt"] = "line 1\r\nline 2\r\n";
        host = std::make_unique<Host>(std::move(described), desktop);
    }
    /** Built and shown, with the log of that cleared. */
    Hosted& started()
    {
        // The order matters: build() makes the children, and start() runs the load handler and
        // shows the window with its focus. Clearing the log last leaves only what the test itself
        // causes.
        host->build();
        host->start();
        desktop.log.clear();
        return *this;
    }
};

struct BuildCase {
    const char* name;
    double scale;
    Lines log;
};

class BuildAtScale : public testing::TestWithParam<BuildCase> { };

TEST_P(BuildAtScale, MakesTheWindowAndItsChildrenInOrderPlacedFromTwipsAndStacksThem)
{
    Hosted hosted(program(), GetParam().scale);
    hosted.host->build();
    EXPECT_EQ(hosted.desktop.log, GetParam().log);
}

// At scale 1 a pixel is 15 twips, so the text box at 120, 3000 goes to 8,200 and its 6615 x 2775
// become 441x185; 12 points give a font of 16 pixels. Scale 2 doubles these. Timer, shape and
// labels get no child, and only the title is announced as drawn, since the strip and the shape
// have nothing to say.
INSTANTIATE_TEST_SUITE_P(Scales, BuildAtScale,
    testing::Values(
        BuildCase { "scale1", 1.0,
            { "window Fixture", "scale 461x389 font 16", "create 0 224,144 47x56", "show 0", "create 1 0,8 81x25",
                "show 1", "create 3 8,200 441x185 text line 1\nline 2\n", "show 3", "stack 0 1 3", "drawn 6" } },
        BuildCase { "scale2", 2.0,
            { "window Fixture", "scale 922x778 font 32", "create 0 448,288 94x112", "show 0", "create 1 0,16 162x50",
                "show 1", "create 3 16,400 882x370 text line 1\nline 2\n", "show 3", "stack 0 1 3", "drawn 6" } }),
    [](const auto& info) { return std::string(info.param.name); });

// A hidden picture box is still created, hence three "create" lines, but gets no "show". The
// window's own "show" line cannot mix in, because start() has not run.
TEST(Build, StartsOnlyTheTimersThatAreEnabledAndCreatesNoChildForADrawnControl)
{
    ProgramDescription described = program();
    described.window.controls[timer].enabled = true;
    described.window.controls[picture].visible = false;
    Hosted hosted(std::move(described));
    hosted.host->build();
    EXPECT_EQ(hosted.desktop.linesOf("start"), Lines { "start 2 every 100" });
    EXPECT_EQ(hosted.desktop.linesOf("show"), (Lines { "show 1", "show 3" }));
    EXPECT_EQ(hosted.desktop.linesOf("create").size(), 3u);
    EXPECT_TRUE(hosted.host->timerRunning(timer));
}

TEST(Text, KeepsItsLinesAsStoredWithPlainLineEndsAndSaysWhenItCannotBeRead)
{
    Hosted missing;
    // Emptied after the host was constructed and before build(), which is when the text is read.
    // The failure is not fatal: the text box is still created, only without text.
    missing.desktop.texts.clear();
    missing.host->build();
    EXPECT_EQ(missing.desktop.linesOf("line"), Lines { "line Velmora: cannot read text.txt as windows-1251" });
    EXPECT_EQ(missing.desktop.linesOf("create 3"), Lines { "create 3 8,200 441x185" });
}

TEST(Start, RunsTheLoadHandlerThenShowsTheWindowCentredWithTheFocusOnTheFirstInTabOrder)
{
    ProgramDescription described = program();
    described.onLoad = [](Form& form) { form.control("Shape1").setVisible(false); };
    Hosted hosted(std::move(described));
    hosted.host->build();
    // Whatever build() logged is dropped, so the lines below come from start() alone. The load
    // handler's change is repainted before the window shows, with a margin of one pixel: the
    // shape's 0,56 41x41 becomes -1,55 43x43.
    hosted.desktop.log.clear();
    hosted.host->start();
    // 1280 x 1024 around a frame of 471 x 419.
    EXPECT_EQ(hosted.desktop.log, (Lines { "invalidate -1,55 43x43", "show window at 404,302", "focus 3" }));
    EXPECT_FALSE(hosted.host->ended());
}

TEST(Start, ShowsTheWindowWhereTheDesktopPutsItWhenThereIsNoWorkArea)
{
    Hosted hosted;
    // An empty work area leaves nothing to centre in, so the host passes no origin and the log
    // line has no coordinates.
    hosted.desktop.frame.workArea = {};
    hosted.host->build();
    hosted.host->start();
    EXPECT_EQ(hosted.desktop.linesOf("show window"), Lines { "show window" });
}

TEST(Start, AnErrorInTheLoadHandlerIsReportedAndTheWindowNeverShows)
{
    ProgramDescription described = program();
    described.onLoad = [](Form& form) { form.control("Shape1").setHeight(-1); };
    Hosted hosted(std::move(described));
    hosted.host->build();
    hosted.desktop.log.clear();
    hosted.host->start();
    // The size is asserted first because the lines below index the log. No "stop" comes before
    // them, as no timer was running, and no "show window" appears among them.
    ASSERT_EQ(hosted.desktop.log.size(), 4u);
    EXPECT_EQ(hosted.desktop.log[0].rfind("line Velmora: ", 0), 0u);
    EXPECT_EQ(hosted.desktop.log[1].rfind("box Fixture: Грешка при изпълнение 380:", 0), 0u);
    EXPECT_EQ(hosted.desktop.log[2], "destroy window");
    EXPECT_EQ(hosted.desktop.log[3], "quit 2");
    EXPECT_EQ(hosted.host->exitStatus(), runtimeErrorExitCode);
}

struct RepaintCase {
    const char* name;
    double scale;
    std::string repaint; // the shape's old and new place, 615 twips wide, moved from 0 to 150
};

class RepaintAtScale : public testing::TestWithParam<RepaintCase> { };

TEST_P(RepaintAtScale, AfterAHandlerTheDesktopIsBroughtUpToTheRecords)
{
    Hosted hosted(program(), GetParam().scale);
    hosted.started().host->click(button);
    EXPECT_EQ(hosted.desktop.log, (Lines { "start 2 every 100", "invalidate " + GetParam().repaint }));
}

// One rectangle covers both places. At scale 1 the shape moves 150 twips, or 10 pixels: with the
// margin the old place spans -1 to 42 and the new one 9 to 52, which makes 53 across. At scale 2
// it spans -1 to 103, which makes 104.
INSTANTIATE_TEST_SUITE_P(Scales, RepaintAtScale,
    testing::Values(RepaintCase { "scale1", 1.0, "-1,55 53x43" }, RepaintCase { "scale2", 2.0, "-1,111 104x84" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AfterAHandler, WindowedChildrenArePlacedAndShownAsTheirRecordsSay)
{
    ProgramDescription described = program();
    described.onClick = [](Form& form, std::int16_t) {
        form.control("Text1", 0).setWidth(3000);
        form.control("Command1", 0).setVisible(false);
    };
    Hosted hosted(std::move(described));
    hosted.started().host->click(button);
    // Children with windows of their own are moved and hidden by direct calls, in control order
    // and not in the order of the handler's changes; nothing is invalidated for them. The new
    // width is 3000 / 15 = 200 pixels.
    EXPECT_EQ(hosted.desktop.log, (Lines { "hide 1", "place 3 8,200 200x185" }));
}

TEST(Timer, EnablingARunningTimerKeepsItsPeriodAndATickAfterItStoppedIsNotDelivered)
{
    int ticks = 0;
    ProgramDescription described = program();
    described.onTimer = [&ticks](Form& form) {
        ++ticks;
        form.control("Timer1").setEnabled(false);
    };
    Hosted hosted(std::move(described));
    hosted.started();
    hosted.host->click(button);
    // The timer is already enabled, so this click must not start it again: a restart would put off
    // the next tick.
    hosted.host->click(button);
    EXPECT_EQ(hosted.desktop.linesOf("start"), Lines { "start 2 every 100" });
    // timerDue() delivers a tick without asking the clock, which stands still in this test. The
    // handler disables the timer, so the second call finds it stopped.
    hosted.host->timerDue(timer);
    hosted.host->timerDue(timer);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(hosted.desktop.linesOf("stop"), Lines { "stop 2" });
    EXPECT_FALSE(hosted.host->timerRunning(timer));
}

// A run of 501 ticks against the run's clock, on a desktop whose own timer wakes the host every
// period, each wake-up as late as the case says (early where negative).
struct RunCase {
    const char* name;
    // Gives the delay of the k-th wake-up, counted from 1, against its nominal time of k * 100 ms
    // after the press.
    std::chrono::milliseconds (*lateness)(int wakeUp);
    int wakeUps; // over the whole run
    std::chrono::milliseconds lastTick; // from the press
};

class WholeRun : public testing::TestWithParam<RunCase> { };

TEST_P(WholeRun, OneWakeUpATickWithMissedDueTimesMergedAndTheTimerSetOnce)
{
    using namespace std::chrono_literals;
    int ticks = 0;
    TickSchedule::Clock::time_point last {};
    // The handler must read the clock of a Hosted that is constructed from that same handler, so
    // it goes through a pointer filled in afterwards.
    Hosted* running = nullptr;
    ProgramDescription described = program();
    described.onTimer = [&](Form& form) {
        last = running->desktop.clock;
        if (++ticks == 501)
            form.control("Timer1").setEnabled(false);
    };
    Hosted hosted(std::move(described));
    running = &hosted;
    hosted.started();
    const auto pressed = TickSchedule::Clock::time_point {} + 3s;
    hosted.desktop.clock = pressed;
    hosted.host->click(button);
    int wakeUp = 0;
    // The limit of 1000 wake-ups ends the loop even if the timer never stops; the longest case
    // needs 503.
    while (hosted.host->timerRunning(timer) && wakeUp < 1000) {
        ++wakeUp;
        // The clock may stand still but never goes back, whatever lateness a case gives.
        hosted.desktop.clock = std::max(hosted.desktop.clock, pressed + wakeUp * 100ms + GetParam().lateness(wakeUp));
        hosted.host->timerWoke(timer);
    }
    EXPECT_EQ(ticks, 501);
    EXPECT_EQ(hosted.host->timerAccount(timer).wakeUps, GetParam().wakeUps);
    EXPECT_EQ(hosted.host->timerAccount(timer).ticks, 501);
    EXPECT_EQ(last - pressed, GetParam().lastTick);
    // One "start" for the whole run: the desktop's timer repeats by itself and is not set again
    // after a tick.
    EXPECT_EQ(hosted.desktop.linesOf("start"), Lines { "start 2 every 100" });
}

// On time, tick 501 falls at 501 * 100 = 50100 ms. In the second case wake-up 501 is 501 % 10 - 2
// = -1 ms off, so 50099. In the busy case wake-ups 10, 11 and 12 all arrive at 1250 ms and make
// one tick; the two lost ones are made up at the end, giving 503 wake-ups and 50300 ms.
INSTANTIATE_TEST_SUITE_P(Lateness, WholeRun,
    testing::Values(
        RunCase { "OnTime", [](int) { return std::chrono::milliseconds(0); }, 501, std::chrono::milliseconds(50100) },
        // A desktop's timer on a clock of its own wakes a hair early as well as late.
        RunCase { "EarlyByAHairAndLate", [](int k) { return std::chrono::milliseconds(k % 10 - 2); }, 501,
            std::chrono::milliseconds(50099) },
        // Busy for 350 ms: three wake-ups queued, then given all at once; they are one tick.
        RunCase { "Busy", [](int k) { return std::chrono::milliseconds(k >= 10 && k <= 12 ? (13 - k) * 100 - 50 : 0); },
            503, std::chrono::milliseconds(50300) }),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST(Timer, ADesktopWhoseTimersWakeOnceAsksForTheNextDueTimeOnTheGrid)
{
    using namespace std::chrono_literals;
    ProgramDescription described = program();
    described.onTimer = [](Form&) {};
    Hosted hosted(std::move(described));
    hosted.started();
    const auto pressed = TickSchedule::Clock::time_point {} + 3s;
    hosted.desktop.clock = pressed;
    hosted.host->click(button);
    // Due times count from the press, not from the last wake-up. The tick at 130 ms therefore
    // leaves the next one due at 200 ms and not at 230 ms, and the wake-up at 180 ms is too early
    // to use it up.
    EXPECT_EQ(hosted.host->nextDue(timer), pressed + 100ms);
    // Woken 30 ms late, then 20 ms early: the first is a tick, the second none.
    for (const auto at : { pressed + 130ms, pressed + 180ms }) {
        hosted.desktop.clock = at;
        hosted.host->timerWoke(timer);
        EXPECT_EQ(hosted.host->nextDue(timer), pressed + 200ms);
    }
    EXPECT_EQ(hosted.host->timerAccount(timer).ticks, 1);
    // Closing stops the timer, and a stopped timer has no due time.
    hosted.host->close();
    EXPECT_EQ(hosted.host->nextDue(timer), std::nullopt);
}

// One key press and its outcome. Taken means that the host has dealt with the key, even if nothing
// happened; Passed leaves it to the control or the desktop.
struct KeyCase {
    const char* name;
    std::size_t focus;
    KeyPress press;
    KeyResult result;
    int clicks;
    std::optional<std::size_t> focusAfter;
};

class Keys : public testing::TestWithParam<KeyCase> { };

TEST_P(Keys, MeanTheSameOnEveryDesktop)
{
    const KeyCase& c = GetParam();
    int clicks = 0;
    ProgramDescription described = program();
    // A click raised with any other element than the button's own would add 100 and stand out in
    // the count.
    described.onClick = [&clicks](Form&, std::int16_t element) { clicks += element == 0 ? 1 : 100; };
    Hosted hosted(std::move(described));
    hosted.started();
    // Overrides the focus that start() gave to the text box; the host asks the desktop for the
    // focused child when the key arrives.
    hosted.desktop.focus = c.focus;
    EXPECT_EQ(hosted.host->key(c.press), c.result);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(hosted.desktop.focus, c.focusAfter);
}

// Enter clicks only when it is neither held nor combined with a modifier, but on a button it is
// taken in each case. Tab follows tabIndex and not the control order: text box 0, button 3,
// picture 5, then round again. The labels have indexes 2 and 4 and are passed over.
INSTANTIATE_TEST_SUITE_P(Table, Keys,
    testing::Values(
        KeyCase { "EnterClicksTheFocusedButton", button, { .key = Key::Enter }, KeyResult::Taken, 1, button },
        KeyCase {
            "HeldEnterClicksOnce", button, { .key = Key::Enter, .autoRepeat = true }, KeyResult::Taken, 0, button },
        KeyCase {
            "ShiftEnterClicksNothing", button, { .key = Key::Enter, .shift = true }, KeyResult::Taken, 0, button },
        KeyCase {
            "CtrlEnterClicksNothing", button, { .key = Key::Enter, .control = true }, KeyResult::Taken, 0, button },
        KeyCase { "AltEnterClicksNothing", button, { .key = Key::Enter, .alt = true }, KeyResult::Taken, 0, button },
        KeyCase { "MetaEnterClicksNothing", button, { .key = Key::Enter, .meta = true }, KeyResult::Taken, 0, button },
        KeyCase { "EnterInTheTextBoxIsTheTextBoxs", textBox, { .key = Key::Enter }, KeyResult::Passed, 0, textBox },
        KeyCase {
            "SpaceIsLeftToTheButtonsOwnPressAndRelease", button, { .key = Key::Space }, KeyResult::Passed, 0, button },
        KeyCase {
            "ShiftSpaceClicksNothing", button, { .key = Key::Space, .shift = true }, KeyResult::Taken, 0, button },
        KeyCase {
            "CtrlSpaceClicksNothing", button, { .key = Key::Space, .control = true }, KeyResult::Taken, 0, button },
        KeyCase { "TabMovesOnByTabIndex", textBox, { .key = Key::Tab }, KeyResult::Taken, 0, button },
        KeyCase { "TabFromTheLastGoesToTheFirst", picture, { .key = Key::Tab }, KeyResult::Taken, 0, textBox },
        KeyCase { "ShiftTabMovesBack", textBox, { .key = Key::Tab, .shift = true }, KeyResult::Taken, 0, picture },
        KeyCase {
            "CtrlTabIsTheDesktops", textBox, { .key = Key::Tab, .control = true }, KeyResult::Passed, 0, textBox },
        KeyCase { "OtherKeysGoToTheControl", button, { .key = Key::Other }, KeyResult::Passed, 0, button }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Keys, TabSkipsWhatIsHiddenAndTheLabelsNeverTakeTheFocus)
{
    ProgramDescription described = program();
    described.onLoad = [](Form& form) { form.control("Label1", 2).setVisible(false); };
    described.onClick = [](Form& form, std::int16_t) { form.control("Shape1").setVisible(false); };
    // With the button hidden, only the text box and the picture are left in the tab order, so two
    // presses go round it.
    described.window.controls[button].visible = false;
    Hosted hosted(std::move(described));
    hosted.started();
    hosted.desktop.focus = textBox;
    hosted.host->key({ .key = Key::Tab });
    EXPECT_EQ(hosted.desktop.focus, picture);
    hosted.host->key({ .key = Key::Tab });
    EXPECT_EQ(hosted.desktop.focus, textBox);
}

// Describes where the focus was before the window went inactive and which child must have it once
// the window is active again.
struct ActivationCase {
    const char* name;
    std::optional<std::size_t> focusWhenLeft; // where the focus was when the window went inactive
    std::optional<std::size_t> movedTo; // a child the desktop gave the focus to before that
    bool pictureHidden = false;
    std::optional<std::size_t> expected;
};

class Activation : public testing::TestWithParam<ActivationCase> { };

TEST_P(Activation, GivesTheFocusBackWhereItWasOrToTheFirstThatCanTakeIt)
{
    ProgramDescription described = program();
    if (GetParam().pictureHidden)
        described.onClick = [](Form& form, std::int16_t) { form.control("Picture1").setVisible(false); };
    Hosted hosted(std::move(described));
    hosted.started();
    if (GetParam().movedTo)
        hosted.host->focusMoved(*GetParam().movedTo);
    hosted.desktop.focus = GetParam().focusWhenLeft;
    hosted.host->deactivated();
    // The desktop forgets the focus while the window is inactive, so the host must have remembered
    // it by the end of deactivated().
    hosted.desktop.focus.reset();
    if (GetParam().pictureHidden)
        hosted.host->click(button);
    hosted.host->activated();
    EXPECT_EQ(hosted.desktop.focus, GetParam().expected);
}

// The last remembered child wins if it can take the focus; otherwise the text box gets it, being
// first in tab order. A label reported through focusMoved() does not count.
INSTANTIATE_TEST_SUITE_P(Table, Activation,
    testing::Values(ActivationCase { "wasOnTheButton", button, {}, false, button },
        ActivationCase { "movedToThePictureThenLeftWithNone", std::nullopt, picture, false, picture },
        ActivationCase { "neverHadIt", std::nullopt, {}, false, textBox },
        ActivationCase { "wasOnThePictureNowHidden", picture, {}, true, textBox },
        ActivationCase { "aLabelNeverTakesIt", std::nullopt, title, false, textBox }),
    [](const auto& info) { return info.param.name; });

TEST(Activation, AChildThatHasTheFocusKeepsIt)
{
    Hosted hosted;
    hosted.started();
    hosted.desktop.focus = button;
    // The host now remembers the picture while the desktop says that the button has the focus. The
    // desktop's answer wins, and no focus call is made.
    hosted.host->focusMoved(picture);
    hosted.host->activated();
    EXPECT_EQ(hosted.desktop.log, Lines {});
}

TEST(Children, TakeTheirOwnColourOrTheDesktopsForTheirKindAndTheTextBoxIsReadOnlyAndWraps)
{
    ProgramDescription described = program();
    described.window.controls[strip].backColour.reset();
    Hosted hosted(std::move(described));
    hosted.started();
    // These positions follow creation and not the control list: the timer has no child, so the
    // text box, control 3, is entry 2 here.
    const auto& made = hosted.desktop.children;
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].background, FakeDesktop::buttonFace) << "picture box";
    EXPECT_EQ(made[1].background, FakeDesktop::buttonFace) << "push button";
    EXPECT_FALSE(made[1].ownBackground);
    EXPECT_EQ(made[2].background, FakeDesktop::windowColour) << "text box";
    const TextBoxKind kind = made[2].textBox;
    EXPECT_TRUE(kind.readOnly && kind.verticalScrollBar && !kind.horizontalScrollBar && kind.wrapAtBlanks
        && kind.fromFirstLine);
    hosted.desktop.log.clear();
    // The strip is a label without a child, so its colour shows only when it is painted. Without a
    // colour of its own it takes the button face, as the picture box does.
    hosted.host->paint({ 0, 0, 461, 389 });
    EXPECT_EQ(
        hosted.desktop.linesOf("fill 8,48"), Lines { "fill 8,48 17x57 " + std::to_string(FakeDesktop::buttonFace) });

    ProgramDescription coloured = program();
    coloured.window.controls[button].backColour = 0x0080FF80;
    Hosted own(std::move(coloured));
    own.started();
    EXPECT_EQ(own.desktop.children[1].background, 0x0080FF80u);
    EXPECT_TRUE(own.desktop.children[1].ownBackground);
}

// Items are listed front to back, so the strip (5) comes before the title (6). A hidden one stays
// in the list, marked as not visible, and places follow the scale: at 2.0 the title's 128,0 225x25
// becomes 256,0 450x50.
TEST(Accessible, TheDrawnControlsWithAWordToSayFrontToBackAsTheyStandAndTheChildrenByKind)
{
    ProgramDescription described = program();
    described.window.controls[strip].accessibleDescription = "a strip";
    described.window.controls[picture].accessibleName = "Arrow";
    described.onClick = [](Form& form, std::int16_t) { form.control("Label1", 2).setVisible(false); };
    Hosted hosted(std::move(described), 2.0);
    hosted.started();
    hosted.host->click(button);
    const std::vector<AccessibleItem> items = hosted.host->drawnItems();
    ASSERT_EQ(items.size(), 2u) << "the shape has neither name nor caption";
    EXPECT_EQ(items[0].index, strip);
    EXPECT_EQ(items[0].description, "a strip");
    EXPECT_FALSE(items[0].visible);
    EXPECT_EQ(items[1].index, title);
    EXPECT_EQ(items[1].name, "Title") << "read by its caption";
    EXPECT_EQ(items[1].role, AccessibleRole::StaticText);
    EXPECT_EQ(fixtures::describe(items[1].place), "256,0 450x50");
    EXPECT_TRUE(items[1].visible);
    const AccessibleItem arrow = hosted.host->accessibleItem(picture);
    EXPECT_EQ(arrow.role, AccessibleRole::Graphic);
    EXPECT_EQ(arrow.name, "Arrow");
    EXPECT_EQ(hosted.host->accessibleItem(button).role, AccessibleRole::PushButton);
    EXPECT_EQ(hosted.host->accessibleItem(button).name, "") << "a windowed child's caption is its desktop's to read";
    EXPECT_EQ(hosted.host->accessibleItem(textBox).role, AccessibleRole::Text);
}

TEST(Accessible, TheDesktopIsToldAgainOnlyWhenADrawnItemMovesShowsOrHides)
{
    ProgramDescription described = program();
    described.window.controls[strip].accessibleDescription = "a strip";
    described.onClick = [](Form& form, std::int16_t) { form.control("Label1", 2).setVisible(false); };
    described.onTimer = [](Form& form) { form.control("Shape1").setLeft(150); };
    described.window.controls[timer].enabled = true;
    Hosted hosted(std::move(described));
    hosted.started();
    // The tick moves the shape, which is redrawn but is not an accessible item, so the desktop
    // gets no new list.
    hosted.host->timerDue(timer);
    EXPECT_TRUE(hosted.desktop.linesOf("drawn").empty()) << "the shape has nothing to say";
    hosted.host->click(button);
    // The whole list is sent again, including the title, which did not change.
    EXPECT_EQ(hosted.desktop.linesOf("drawn"), Lines { "drawn 5 hidden 6" });
}

TEST(ScreenChanged, CentresTheWindowInTheNewWorkArea)
{
    Hosted hosted;
    hosted.started();
    // Larger than the frame of 471 x 419 by 200 each way, so the window goes to 100 + 100 and 50 +
    // 100: the work area's own origin counts.
    hosted.desktop.frame.workArea = { 100, 50, 671, 619 };
    hosted.host->screenChanged();
    EXPECT_EQ(hosted.desktop.log, Lines { "show window at 200,150" });
}

TEST(Errors, ARunTimeErrorStopsTheTimersIsReportedOnceAndEndsTheProgram)
{
    int ticks = 0;
    ProgramDescription described = program();
    described.onTimer = [&ticks](Form& form) {
        ++ticks;
        form.control("Shape1").setHeight(-1);
    };
    Hosted hosted(std::move(described));
    hosted.started();
    hosted.host->click(button);
    hosted.desktop.log.clear();
    hosted.host->timerDue(timer);
    // The timer is stopped before anything is reported, so no further tick can fall due while the
    // error box is up.
    ASSERT_EQ(hosted.desktop.log.size(), 5u);
    EXPECT_EQ(hosted.desktop.log[0], "stop 2");
    const RuntimeError& error = *hosted.host->runtime().error();
    EXPECT_EQ(error.number(), 380);
    EXPECT_EQ(hosted.desktop.log[1], "line " + errorLine(error));
    EXPECT_EQ(hosted.desktop.log[2], "box Fixture: " + errorBoxText(error));
    EXPECT_EQ(hosted.desktop.log[3], "destroy window") << "after the box, whose owner it is";
    EXPECT_EQ(hosted.desktop.log[4], "quit 2");
    // Once the program has ended, the host ignores timers and clicks. Enter is still taken but
    // clicks nothing, so the log stays at five lines.
    hosted.host->timerDue(timer);
    hosted.host->click(button);
    EXPECT_EQ(hosted.host->key({ .key = Key::Enter }), KeyResult::Taken);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(hosted.desktop.log.size(), 5u);
    EXPECT_EQ(hosted.host->exitStatus(), runtimeErrorExitCode);
}

TEST(Close, DuringARunStopsTheTimerEndsWithStatusZeroAndNoTickFollows)
{
    int ticks = 0;
    ProgramDescription described = program();
    described.onTimer = [&ticks](Form&) { ++ticks; };
    Hosted hosted(std::move(described));
    hosted.started();
    hosted.host->click(button);
    hosted.host->timerDue(timer);
    hosted.desktop.log.clear();
    hosted.host->close();
    // A tick that was already on its way and a second close() must both do nothing, so the log
    // below holds a single shutdown.
    hosted.host->timerDue(timer);
    hosted.host->close();
    EXPECT_EQ(hosted.desktop.log, (Lines { "stop 2", "destroy window", "quit 0" }));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(hosted.host->exitStatus(), 0);
}

TEST(StartupFailure, IsOneLineTheBoxAndStatusOneAndNothingShowsAfterIt)
{
    Hosted hosted;
    hosted.host->build();
    hosted.desktop.log.clear();
    hosted.host->startupFailure("no window");
    // A start that follows the failure must neither run the load handler nor show the window, and
    // the status stays that of the failure.
    hosted.host->start();
    EXPECT_EQ(hosted.desktop.log,
        (Lines { "line Velmora: no window", "box Fixture: no window", "destroy window", "quit 1" }));
    EXPECT_EQ(hosted.host->exitStatus(), startupFailureExitCode);
}

TEST(Paint, DrawsTheBackgroundThenTheDrawnControlsBackToFrontFromTheRecordsAsShown)
{
    Hosted hosted;
    hosted.started();
    hosted.host->paint({ 0, 0, 461, 389 });
    const std::string background = std::to_string(0x00FF8080);
    const std::string label = std::to_string(0x0080C0FF);
    // A higher control index lies further back, so the title (6) is drawn first, then the strip
    // (5), then the shape (4). The picture box, button and text box are missing here because they
    // have windows of their own.
    EXPECT_EQ(hosted.desktop.log,
        (Lines { "fill 0,0 461x389 " + background, "fill 128,0 225x25 " + label,
            "caption 128,0 225x25 Title " + std::to_string(FakeDesktop::buttonText), "fill 8,48 17x57 " + label,
            "coverage -1,55 43x43" }));
    ASSERT_EQ(hosted.desktop.coverage.size(), 1u);
    // The circle's centre, filled in the shape's colour, black here; its edge in the window text colour.
    EXPECT_EQ(hosted.desktop.coverage[0].at(20, 76), 0xFF000000u);
    // The coordinates are the window's, not the image's: the circle starts at row 56 and 20 is its
    // middle column. The window text colour 0x000001 has its 1 in the red byte, which ARGB keeps
    // in bits 16 to 23, hence 0xFF010000.
    EXPECT_EQ(hosted.desktop.coverage[0].at(20, 56), 0xFF010000u);
}

TEST(Paint, SkipsWhatIsHiddenOrOutsideTheAreaAndDrawsCoverageInDevicePixels)
{
    ProgramDescription described = program();
    described.onLoad = [](Form& form) { form.control("Label1", 2).setVisible(false); };
    Hosted hosted(std::move(described));
    hosted.desktop.ratio = 2;
    hosted.started();
    // No drawn control reaches this area, so only the background is filled, and only within the
    // area asked for.
    hosted.host->paint({ 300, 300, 10, 10 });
    EXPECT_EQ(hosted.desktop.log, Lines { "fill 300,300 10x10 " + std::to_string(0x00FF8080) });
    hosted.desktop.log.clear();
    hosted.host->paint({ 0, 40, 100, 100 });
    EXPECT_EQ(hosted.desktop.linesOf("fill 8,48").size(), 0u);
    // The fill stays in window pixels, but the shape's image is computed in device pixels: at
    // ratio 2 the circle is 82 across from 0,112, and the margin of one device pixel makes that
    // -1,111 84x84.
    EXPECT_EQ(hosted.desktop.linesOf("coverage"), Lines { "coverage -1,111 84x84" });
}

TEST(Rescale, GivesTheWindowItsSizeAndFontAtTheNewScaleAndPlacesTheChildrenAnew)
{
    Hosted hosted;
    hosted.started();
    hosted.desktop.scaleValue = 1.25;
    hosted.host->rescale();
    // Sizes are rounded to the nearest pixel: 461 * 1.25 = 576.25 gives 576, and the picture's 47
    // * 1.25 = 58.75 gives 59. The children are moved and not created again, and the whole window
    // is repainted at its new size.
    EXPECT_EQ(hosted.desktop.log,
        (Lines { "scale 576x486 font 20", "place 0 280,180 59x70", "place 1 0,10 101x31", "place 3 10,250 551x231",
            "drawn 6", "invalidate 0,0 576x486" }));
}

TEST(Lookup, FindsAControlByNameAndElement)
{
    Hosted hosted;
    EXPECT_EQ(hosted.host->indexOf("Label1", 0), title);
    EXPECT_EQ(hosted.host->indexOf("Label1", 2), strip);
    EXPECT_EQ(hosted.host->indexOf("Shape1"), shape);
    // A name alone does not find an element of an array, and there is no fallback to element 0.
    // The lookup needs no window, so build() is not called here.
    EXPECT_EQ(hosted.host->indexOf("Label1"), std::nullopt);
    EXPECT_EQ(hosted.host->indexOf("Label1", 1), std::nullopt);
}

} // namespace
