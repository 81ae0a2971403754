// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>

#include <cstdint>
#include <optional>

class QWidget;

namespace velmora::toolkit::qt {

/** What was asked of the X window manager about a window's frame: nothing where window is 0. */
struct FrameQuestion {
    std::uint32_t window = 0;
    std::uint32_t extents = 0; // the property that will hold the answer
};

/**
 * Before the window is mapped: where it is of a fixed size, takes resizing and the resize handle
 * out of the Motif hints that Qt gives a top-level widget, as the Windows build's frame has
 * neither; then asks the window manager for the frame it will put round the window, and goes on
 * without waiting for the answer. Nothing is asked on other platforms or of a manager that does
 * not offer to say.
 */
FrameQuestion askForFrame(QWidget& window, bool fixedSize);

/** The frame asked for, in device pixels, once the manager has set it; none if it does not. */
std::optional<QMargins> frameExtents(const FrameQuestion& question);

} // namespace velmora::toolkit::qt
