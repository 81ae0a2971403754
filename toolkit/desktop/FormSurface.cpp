// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormSurface.h"

#include <algorithm>

namespace velmora::toolkit::desktop {

namespace {

bool sameGeometry(const ControlRecord& a, const ControlRecord& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

} // namespace

Layers layersOf(const WindowDescription& window)
{
    Layers layers;
    for (std::size_t i = 0; i < window.controls.size(); ++i) {
        const ControlDescription& control = window.controls[i];
        if (control.kind == ControlKind::Timer)
            layers.timers.push_back(i);
        else if (isWindowed(control.kind)) {
            layers.windowedFrontToBack.push_back(i);
            if (control.tabIndex)
                layers.tabOrder.push_back(i);
        } else
            layers.drawnBackToFront.insert(layers.drawnBackToFront.begin(), i);
    }
    std::stable_sort(layers.tabOrder.begin(), layers.tabOrder.end(),
        [&](std::size_t a, std::size_t b) { return *window.controls[a].tabIndex < *window.controls[b].tabIndex; });
    return layers;
}

ShownRecords::ShownRecords(std::span<const ControlRecord> records)
    : shown_(records.begin(), records.end())
{
}

const Changes& ShownRecords::update(std::span<const ControlRecord> records, double scale)
{
    changes_.controls.clear();
    changes_.repaint = {};
    for (std::size_t i = 0; i < records.size() && i < shown_.size(); ++i) {
        const ControlRecord& now = records[i];
        ControlRecord& was = shown_[i];
        if (now == was)
            continue;
        if (isWindowed(now.kind) || now.kind == ControlKind::Timer) {
            changes_.controls.push_back(Change {
                .index = i,
                .geometry = !sameGeometry(now, was),
                .visibility = now.visible != was.visible,
                .enabled = now.enabled != was.enabled,
            });
        } else {
            changes_.repaint = united(changes_.repaint, united(drawnBounds(was, scale), drawnBounds(now, scale)));
        }
        was = now;
    }
    return changes_;
}

} // namespace velmora::toolkit::desktop
