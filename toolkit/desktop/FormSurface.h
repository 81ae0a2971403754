// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Pixels.h"

#include <core/FormRuntime.h>
#include <core/WindowDescription.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace velmora::toolkit::desktop {

/** The two stacking layers and the tab order of a window, as indexes of its controls. */
struct Layers {
    /** Controls that are windows of their own, the front one first. */
    std::vector<std::size_t> windowedFrontToBack;
    /** Controls drawn on the window's surface, in the order they are painted. */
    std::vector<std::size_t> drawnBackToFront;
    /** The windowed controls that take the focus, by tab index; the first takes it at start. */
    std::vector<std::size_t> tabOrder;
    std::vector<std::size_t> timers;
};

Layers layersOf(const WindowDescription& window);

/**
 * The control that Tab (forward) or Shift+Tab moves the focus to from the one at index `from`
 * (none: from outside the order), skipping those that cannot take it now: back to itself when
 * no other can, none when none can.
 */
std::optional<std::size_t> nextInTabOrder(const Layers& layers, std::optional<std::size_t> from, bool forward,
    const std::function<bool(std::size_t)>& canTakeFocus);

/** What a handler changed in a control that the desktop shows as a window or runs as a timer. */
struct Change {
    std::size_t index = 0;
    bool geometry = false;
    bool visibility = false;
    bool enabled = false;
};

struct Changes {
    std::vector<Change> controls;
    /** The area of the surface to paint anew: the old and the new bounds of every drawn change. */
    PixelRectF repaint;
};

/**
 * What the desktop shows now, against which each handler's changes are found. A binding paints
 * the surface from these records, never from the live ones, so a repaint between handlers shows
 * the state after the last one.
 */
class ShownRecords final {
public:
    explicit ShownRecords(std::span<const ControlRecord> records);

    std::span<const ControlRecord> records() const noexcept { return shown_; }
    const ControlRecord& operator[](std::size_t index) const noexcept { return shown_[index]; }

    /** Takes the records as shown and returns what changed since, the repaint at a scale. */
    const Changes& update(std::span<const ControlRecord> records, double scale = 1.0);

private:
    std::vector<ControlRecord> shown_;
    Changes changes_;
};

} // namespace velmora::toolkit::desktop
