// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <qt/FormWindow.h>
#include <app/VelmoraProgram.h>

#include <QTest>

#include <memory>

namespace velmora::tests {

/**
 * The Velmora window as the desktop first shows it: loaded, shown centred and active, with no
 * error box to wait on and no real tick, as the tests fire the ticks themselves. Null if it never
 * became active.
 */
inline std::unique_ptr<toolkit::qt::FormWindow> showVelmoraWindow()
{
    using toolkit::qt::FormWindow;
    auto window = std::make_unique<FormWindow>(app::velmoraProgram(), FormWindow::Options { .errorBox = false, .timerTicks = false });
    window->load();
    window->showCentred();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

} // namespace velmora::tests
