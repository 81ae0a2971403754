// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CircleRaster.h"
#include "Delivery.h"
#include "FormSurface.h"
#include "Pixels.h"
#include "Placement.h"
#include "TickSchedule.h"

#include <core/FormRuntime.h>
#include <core/WindowDescription.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::toolkit::desktop {

/** The toolkit's own keys: a binding maps its desktop's keys onto these, both Enter keys to Enter. */
enum class Key { Enter, Space, Tab, Other };

struct KeyPress {
    Key key = Key::Other;
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool meta = false; // the Windows, Super or Command key
    bool autoRepeat = false;
};

/** What the host made of a key: it took it, or the control with the focus gets it as usual. */
enum class KeyResult { Taken, Passed };

/** The desktop's colours for the surface's drawing and for a control without a colour of its own. */
enum class SystemColour { WindowText, ButtonText, ButtonFace, Window };

struct PixelSize {
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

/** The window as the desktop makes it, in the desktop's pixels at its scale. */
struct ScaledWindow {
    const WindowDescription& window;
    PixelSize client;
    /** The window's font: its height in pixels for the em box, at the scale. */
    int fontPixels = 0;
};

/** How every desktop shows a text box: its text is read, never edited. */
struct TextBoxKind {
    bool readOnly = true; // the caret still moves, for the keyboard and screen readers
    bool verticalScrollBar = true; // always there
    bool horizontalScrollBar = false;
    bool wrapAtBlanks = true; // at the box's width
    bool fromFirstLine = true; // the caret at the start
};

/** A control that is a window of its own, placed and made as the description says. */
struct NewChild {
    std::size_t index = 0;
    const ControlDescription& control;
    PixelRect place;
    /** A text box's content, decoded to UTF-8, its lines ended by "\n"; empty for other kinds. */
    std::string text;
    /** Its own background, or the desktop's colour for its kind. */
    ColourValue background = 0;
    /** Set when the colour is the control's own, which the desktop's own drawing would ignore. */
    bool ownBackground = false;
    TextBoxKind textBox;
};

/** What a screen reader finds of a control. */
enum class AccessibleRole { Graphic, PushButton, Text, StaticText };

struct AccessibleItem {
    std::size_t index = 0;
    AccessibleRole role = AccessibleRole::StaticText;
    std::string name; // UTF-8, empty for none
    std::string description;
    PixelRect place; // in the surface's pixels at the scale
    bool visible = true;
};

/** Where the window goes: the screen's work area and the frame the desktop puts around it. */
struct FrameGeometry {
    PixelRect workArea; // in device pixels
    PixelSize outer; // the whole frame, caption bar included, in device pixels
};

/**
 * What the host asks of a desktop. Controls are named by their index in the window description.
 * A binding fills this in with calls into its desktop and decides nothing: what to make, where,
 * when and in what order is the host's.
 */
class Desktop {
public:
    virtual ~Desktop() = default;

    /** The scale of the pixels this desktop takes: 1 at 96 dots per inch. */
    virtual double scale() const = 0;
    /** Device pixels per pixel of drawing, where the desktop scales drawing on top (Qt, a browser). */
    virtual double deviceRatio() const = 0;

    /** The window itself, not yet shown: its frame, caption and icon. */
    virtual void createWindow(const WindowDescription& window) = 0;
    /** The window and all that createWindow and createChild made for it, gone; nothing if none. */
    virtual void destroyWindow() = 0;
    /** The window's client size and font at the scale: once the window exists, and on a new scale. */
    virtual void applyScale(const ScaledWindow& window) = 0;
    /** A text content by file name, decoded from its encoding to UTF-8 as stored; none if missing. */
    virtual std::optional<std::string> text(const std::string& file, const std::string& encoding) = 0;

    virtual void createChild(const NewChild& child) = 0;
    virtual void placeChild(std::size_t index, const PixelRect& place) = 0;
    virtual void showChild(std::size_t index, bool visible) = 0;
    /** Once all children exist: their stacking, the front one first. */
    virtual void stackChildren(const std::vector<std::size_t>& frontToBack) = 0;
    virtual void focusChild(std::size_t index) = 0;
    /** The child with the keyboard focus, if one of the window's has it. */
    virtual std::optional<std::size_t> focusedChild() const = 0;
    /**
     * What a screen reader is to find of the controls drawn on the surface, front to back, as they
     * stand: once the children exist, and again whenever one of them moves, shows or hides.
     */
    virtual void showDrawnItems(const std::vector<AccessibleItem>& items) = 0;

    /** The run's clock, on which the ticks fall due: the one the desktop's timers keep to. */
    virtual TickSchedule::Clock::time_point now() const = 0;
    /**
     * The desktop's own timer, set once for a run: it wakes the host every interval from now until
     * stopped, with timerWoke(). A desktop whose timers wake only once asks for Host::nextDue()
     * after each wake-up instead.
     */
    virtual void startTimer(std::size_t index, std::chrono::milliseconds interval) = 0;
    virtual void stopTimer(std::size_t index) = 0;

    /** The area of the surface to paint anew; the desktop calls paint() for it later. */
    virtual void invalidate(const PixelRect& area) = 0;
    /** While paint() runs: the surface's primitives, in pixels at the scale. */
    virtual void fill(const PixelRect& area, ColourValue colour) = 0;
    /** Premultiplied coverage in device pixels (scale times device ratio), drawn one to one. */
    virtual void drawCoverage(const ArgbImage& image) = 0;
    /** A caption centred across the box from its top, wrapped at blanks, in the window's font. */
    virtual void drawCaption(const PixelRect& box, const std::string& caption, ColourValue colour) = 0;
    virtual ColourValue systemColour(SystemColour role) const = 0;

    virtual FrameGeometry frameGeometry() const = 0;
    /** Shows the window with the top-left corner of its frame there, in device pixels; none: where
     * the desktop puts it, as when it has no screen to tell of. */
    virtual void showFrameAt(std::optional<PixelPoint> origin) = 0;

    /** One line on the standard error, or wherever the desktop keeps such lines. */
    virtual void writeErrorLine(const std::string& line) = 0;
    /** The system's error box, or a report in the page in its place; the program ends after it. */
    virtual void showErrorBox(const std::string& caption, const std::string& text) = 0;
    /** Ends the event loop with this status. */
    virtual void quit(int status) = 0;
};

/** The exit status of a program whose window could not be made. */
inline constexpr int startupFailureExitCode = 1;

/**
 * The window object on any desktop: owns the form's runtime, the delivery of events, the records
 * as shown and the stacking layers, and does once what every binding would otherwise do again:
 * builds the window from its description, brings the desktop up to the records after every
 * handler, paints the surface, decides what keys mean, centres and shows the window, and ends
 * the program on close or on a run-time error.
 */
class Host final {
public:
    Host(ProgramDescription program, Desktop& desktop);
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /** Makes the window and its children; no handler runs yet. */
    void build();
    /** The load event, then the window shown centred with the focus on the first in tab order. */
    void start();

    // What the desktop reports.
    void click(std::size_t index);
    /** A timer's wake-up: a tick if one is due on the run's clock, due times missed meanwhile
     * merged into it. */
    void timerWoke(std::size_t index);
    /** A tick delivered now, whatever the schedule says. */
    void timerDue(std::size_t index);
    KeyResult key(const KeyPress& press);
    /** The window closes, or is gone: the program ends with it and no handler runs. */
    void close();
    /** The window becomes active: the focus goes back to where it was, or to the first control. */
    void activated();
    /** The window is no longer active: where the focus is, it is to come back. */
    void deactivated();
    /** A child took the focus by the desktop's own means (a click, a screen reader). */
    void focusMoved(std::size_t index);
    /** Paints this area of the surface from the records as shown. */
    void paint(const PixelRect& area);
    /** The desktop's scale changed: the children are placed anew and the whole surface repainted. */
    void rescale();
    /** The screen's work area or the viewport changed: the window is centred in it again. */
    void screenChanged();
    /** A failure of the desktop while the window is made: one line, the box, status 1. */
    void startupFailure(const std::string& what);

    FormRuntime& runtime() noexcept { return runtime_; }
    const FormRuntime& runtime() const noexcept { return runtime_; }
    const WindowDescription& window() const noexcept { return runtime_.program().window; }
    /** The records as the desktop shows them now, which a repaint or a screen reader reads. */
    const ShownRecords& shown() const noexcept { return shown_; }

    /** What a screen reader finds of a windowed child, or of a control drawn on the surface. */
    AccessibleItem accessibleItem(std::size_t index) const;
    /** The controls drawn on the surface that a screen reader is told of, front to back, as they stand. */
    std::vector<AccessibleItem> drawnItems() const;

    /** The index of a control by name and element, if there is one. */
    std::optional<std::size_t> indexOf(std::string_view name, std::optional<std::int16_t> element = {}) const;
    bool timerRunning(std::size_t index) const;
    /** While the timer runs: when its next tick falls due. */
    std::optional<TickSchedule::Clock::time_point> nextDue(std::size_t index) const;

    /** A timer's wake-ups and the ticks they delivered, since the program started. */
    struct TimerAccount {
        std::int64_t wakeUps = 0;
        std::int64_t ticks = 0;
    };
    TimerAccount timerAccount(std::size_t index) const;

    /** Set once the program is to end: its exit status. */
    bool ended() const noexcept { return exitStatus_.has_value(); }
    int exitStatus() const noexcept { return exitStatus_.value_or(0); }

private:
    void bringUpToRecords();
    void report(const RuntimeError& error);
    void startTimer(std::size_t index);
    void stopTimer(std::size_t index);
    void stopTimers();
    void end(int status);
    void centre();
    ColourValue backgroundOf(const ControlDescription& control) const;
    void moveFocus(bool forward);
    bool canTakeFocus(std::size_t index) const;
    std::string textOf(const ControlDescription& control);

    Desktop& desktop_;
    FormRuntime runtime_;
    Delivery delivery_;
    ShownRecords shown_;
    Layers layers_;
    std::vector<std::optional<TickSchedule>> schedules_; // by record; set while the timer runs
    std::vector<TimerAccount> accounts_; // by record
    CircleRaster raster_;
    std::optional<int> exitStatus_;
    std::optional<std::size_t> lastFocus_;
    std::vector<std::size_t> drawnFrontToBack_; // those a screen reader is told of
};

} // namespace velmora::toolkit::desktop
