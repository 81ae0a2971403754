// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <app/VelmoraProgram.h>
#include <qt/FormWindow.h>

#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <string_view>

namespace velmora::tests {

/**
 * The Velmora window as the desktop first shows it: loaded, shown centred and active. Null if it
 * never became active.
 */
inline std::unique_ptr<toolkit::qt::FormWindow> showVelmoraWindow()
{
    using toolkit::qt::FormWindow;
    auto window = std::make_unique<FormWindow>(app::velmoraProgram());
    window->host().start();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

inline std::size_t indexOf(
    const toolkit::qt::FormWindow& window, std::string_view name, std::optional<std::int16_t> element = {})
{
    return window.host().indexOf(name, element).value();
}

/**
 * What the desktop reports when the Start button is clicked. The tests fire the ticks themselves,
 * so the real timer's are kept from the window: it runs, but its ticks reach nothing.
 */
inline void clickStart(toolkit::qt::FormWindow& window)
{
    window.host().click(indexOf(window, "Command1", 0));
    if (auto* timer = window.findChild<QTimer*>(QStringLiteral("Timer1")))
        timer->blockSignals(true);
}
/** What the desktop reports when the timer falls due. */
inline void tick(toolkit::qt::FormWindow& window)
{
    window.host().timerDue(indexOf(window, "Timer1"));
}

} // namespace velmora::tests
