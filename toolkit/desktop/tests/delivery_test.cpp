// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FixtureWindow.h"

#include <desktop/Delivery.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace velmora::toolkit;
using velmora::toolkit::desktop::Delivery;

// The fixture program with a log of what the binding is asked to do between handlers.
struct Recorded {
    std::vector<std::string> log;
    FormRuntime runtime;
    Delivery delivery;

    // Both callbacks hold this object's address, so a Recorded must stay where it was built: a
    // copy's delivery would still log into the first one. The runtime is declared before the
    // delivery because the delivery is constructed from it.
    explicit Recorded(ProgramDescription program)
        : runtime(std::move(program))
        , delivery(runtime,
              { [this] { log.push_back("bring up"); },
                  [this](const RuntimeError& error) { log.push_back("report " + std::to_string(error.number())); } })
    {
    }
};

// The handlers keep a reference to the caller's list, which must therefore outlive the program
// returned here.
ProgramDescription withLogged(std::vector<std::string>& handlers)
{
    ProgramDescription program = velmora::toolkit::desktop::fixtures::fixtureProgram();
    program.onLoad = [&handlers](Form&) { handlers.push_back("load"); };
    program.onClick = [&handlers](Form& form, std::int16_t) {
        handlers.push_back("click");
        // The fixture's timer starts disabled, so a test clicks before it ticks.
        form.control("Timer1").setEnabled(true);
    };
    program.onTimer = [&handlers](Form& form) {
        handlers.push_back("tick");
        form.control("Shape1").setHeight(-1); // refused: a run-time error
    };
    return program;
}

// The second load() leaves no trace in either list: no handler runs and the windows are not
// brought up again.
TEST(Delivery, RaisesLoadOnceAndBringsTheWindowsUpAfterEveryHandler)
{
    std::vector<std::string> handlers;
    Recorded recorded(withLogged(handlers));
    recorded.delivery.load();
    recorded.delivery.load();
    recorded.delivery.click("Command1", 0);
    EXPECT_EQ(handlers, (std::vector<std::string> { "load", "click" }));
    EXPECT_EQ(recorded.log, (std::vector<std::string> { "bring up", "bring up" }));
}

// The failing tick gives "bring up" and then "report 380". The tick and click after it run no
// handler and report nothing, yet each still brings the windows up, which accounts for the last
// two entries.
TEST(Delivery, ReportsTheErrorThatEndedTheProgramOnceAfterShowingWhatTheHandlerDid)
{
    std::vector<std::string> handlers;
    Recorded recorded(withLogged(handlers));
    recorded.delivery.load();
    recorded.delivery.click("Command1", 0);
    recorded.delivery.tick("Timer1");
    recorded.delivery.tick("Timer1");
    recorded.delivery.click("Command1", 0);
    EXPECT_EQ(handlers, (std::vector<std::string> { "load", "click", "tick" }));
    EXPECT_EQ(recorded.log,
        (std::vector<std::string> { "bring up", "bring up", "bring up", "report 380", "bring up", "bring up" }));
}

TEST(ErrorTexts, NameTheNumberTheDescriptionAndWhereItHappened)
{
    const RuntimeError withDetail(ErrorCode::InvalidPropertyValue, "Shape1.Height = -1");
    EXPECT_EQ(velmora::toolkit::desktop::errorBoxText(withDetail),
        "Грешка при изпълнение 380:\n\nНевалидна стойност на свойство\n(Shape1.Height = -1)");
    EXPECT_EQ(velmora::toolkit::desktop::errorLine(withDetail), std::string("Velmora: ") + withDetail.what());
    // With an empty detail the box text ends after the description, without the line in
    // parentheses.
    const RuntimeError plain(ErrorCode::Overflow, "");
    EXPECT_EQ(velmora::toolkit::desktop::errorBoxText(plain), "Грешка при изпълнение 6:\n\nПрепълване");
}

} // namespace
