// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace velmora::toolkit::qt {

/**
 * The frame that the X window manager will put round a top-level widget, in device pixels, asked
 * for before the window is mapped; nothing on other platforms or when the manager does not say.
 */
std::optional<QMargins> frameExtentsBeforeMapping(QWidget& window);

/**
 * Takes resizing and the resize handle out of the Motif hints that Qt gives a top-level widget of
 * a fixed size, as the Windows build's frame has neither; before the window is mapped, so that the
 * frame asked for is the one it gets. Nothing on other platforms.
 */
void offerNoResizing(QWidget& window);

} // namespace velmora::toolkit::qt
