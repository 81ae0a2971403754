// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <desktop/CircleRaster.h>
#include <desktop/Delivery.h>
#include <core/FormRuntime.h>
#include <desktop/FormSurface.h>
#include <desktop/TickSchedule.h>
#include <web/Surface.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::toolkit::web {

/** The keys that the window acts on, as the page reports them. */
enum class Key { Tab = 1, Enter = 2, Space = 3 };

/**
 * The window object in a web page: the page's own button, text box and picture for the windowed
 * controls, placed over one canvas that is the window's surface. The page reports its input here,
 * and after every handler the page is brought up to the records.
 */
class PageWindow final {
public:
    explicit PageWindow(ProgramDescription program);
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    FormRuntime& runtime() noexcept { return runtime_; }

    /** Raises the load event; once, before the window is first shown. */
    void load();
    /** Shows the window once its font is ready, the focus on the first control in tab order. */
    void show();

    void click(std::size_t index);
    struct KeyEvent {
        Key key = Key::Tab;
        bool down = true;
        bool shift = false;
        bool otherModifiers = false;
        bool repeat = false;
    };
    /** A key with the focus on the control at `focused`; true when the window used it. */
    bool key(const KeyEvent& event, std::optional<std::size_t> focused);
    /** The page's timer for the control at `index` fell due. */
    void timerDue(std::size_t index);
    /** Paints the whole surface at a scale of device pixels to CSS pixels. */
    void paintAll(double scale);
    /** The page is going away: nothing may tick after it. */
    void close();

private:
    void build();
    void bringUpToRecords();
    void paint(const desktop::PixelRectF& area);
    void drawShape(const ControlRecord& record, const desktop::PixelRect& clip);
    void startTimer(std::size_t index);
    void scheduleTimer(std::size_t index);
    void stopTimers();
    void report(const RuntimeError& error);

    FormRuntime runtime_;
    desktop::Delivery delivery_;
    desktop::ShownRecords shown_;
    desktop::Layers layers_;
    std::vector<std::optional<desktop::TickSchedule>> schedules_; // by record; running while set
    std::vector<bool> drawnVisible_; // what a screen reader finds, by record
    desktop::CircleRaster raster_;
    Surface surface_;
    double scale_ = 1.0;
    bool spaceDown_ = false;
    bool ended_ = false;
};

} // namespace velmora::toolkit::web
