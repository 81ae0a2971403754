// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PageWindow.h"

#include "EmbeddedFiles.h"
#include "Page.h"

#include <desktop/Pixels.h>

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace velmora::toolkit::web {

namespace {

// The system's window-text and button-text colour.
constexpr ColourValue textColour = 0x000000;
// The page's copy of the window's font, subset at build time.
constexpr const char* windowFontFile = "window-font.woff2";

// The page's functions take a length as int beside the data pointer; empty contents give 0.
int byteCount(std::span<const unsigned char> bytes)
{
    return int(bytes.size());
}

// The overlap of two rectangles. Where they are apart, a width or height comes out as 0, not
// negative, and callers test for that. For example { 0, 0, 10, 10 } and { 6, 4, 10, 10 } give { 6,
// 4, 4, 6 }; { 0, 0, 10, 10 } and { 20, 0, 5, 5 } give { 20, 0, 0, 5 }.
desktop::PixelRect intersected(const desktop::PixelRect& a, const desktop::PixelRect& b) noexcept
{
    const int left = std::max(a.left, b.left);
    const int top = std::max(a.top, b.top);
    const int right = std::min(a.left + a.width, b.left + b.width);
    const int bottom = std::min(a.top + a.height, b.top + b.height);
    return { left, top, std::max(0, right - left), std::max(0, bottom - top) };
}

} // namespace

// Members are initialised in the order the class declares them, so runtime_ has to stay first: the
// others are built from it, and `program` has been moved from by then. Both callbacks capture
// this, so the object must stay at its address.
PageWindow::PageWindow(ProgramDescription program)
    : runtime_(std::move(program))
    , delivery_(runtime_, { [this] { bringUpToRecords(); }, [this](const RuntimeError& error) { report(error); } })
    , shown_(runtime_.form().records())
    , layers_(desktop::layersOf(runtime_.program().window))
{
    build();
}

void PageWindow::build()
{
    const WindowDescription& window = runtime_.program().window;
    const desktop::PixelRect client
        = desktop::alignedRect(desktop::toPixels(0, 0, window.clientWidth, window.clientHeight));
    const auto icon = embeddedFile(window.icon);
    // The page keeps `this` and hands it back to the extern "C" functions below, so the page has
    // to be opened before anything is added to it.
    velmora_page_open(this, client.width, client.height, window.backColour, window.caption.c_str(),
        window.accessibleDescription.c_str(), icon.data(), byteCount(icon));

    const auto records = runtime_.form().records();
    // Both vectors are indexed by record, as are the indices given to the page. An empty schedule
    // is a stopped timer. drawnVisible_ starts as true, so the first bringUpToRecords hides the
    // drawn controls whose records are not visible.
    schedules_.resize(records.size());
    drawnVisible_.assign(records.size(), true);
    // Front to back: each one goes below those before it.
    for (const std::size_t i : layers_.windowedFrontToBack) {
        const ControlDescription& control = window.controls[i];
        const int index = int(i);
        switch (control.kind) {
        case ControlKind::PushButton:
            velmora_page_add_button(index, control.caption.c_str(), control.backColour.value_or(0xFFFFFF),
                control.accessibleName.c_str(), control.accessibleDescription.c_str());
            break;
        case ControlKind::TextBox: {
            const auto text = embeddedFile(control.content);
            const char* encoding = control.contentEncoding.empty() ? "utf-8" : control.contentEncoding.c_str();
            velmora_page_add_text(index, text.data(), byteCount(text), encoding, control.accessibleName.c_str(),
                control.accessibleDescription.c_str());
            break;
        }
        case ControlKind::PictureBox: {
            const auto picture = embeddedFile(control.content);
            velmora_page_add_picture(index, picture.data(), byteCount(picture), control.backColour.value_or(0xFFFFFF),
                control.accessibleName.c_str(), control.accessibleDescription.c_str());
            break;
        }
        // No element is made for these kinds: shapes and labels are painted on the surface by
        // paint(), and timers are started below.
        case ControlKind::Timer:
        case ControlKind::Shape:
        case ControlKind::Label:
            break;
        }
        // Place and visibility come from the live records, not from the description. Elements are
        // placed in CSS pixels, without scale_, which only the surface needs.
        const desktop::PixelRect place = desktop::toPixelRect(records[i]);
        velmora_page_place(index, place.left, place.top, place.width, place.height);
        velmora_page_set_visible(index, records[i].visible);
    }
    // Front to back, as a screen reader walks the window.
    for (auto i = layers_.drawnBackToFront.rbegin(); i != layers_.drawnBackToFront.rend(); ++i) {
        const ControlDescription& control = window.controls[*i];
        const std::string& name = control.accessibleName.empty() ? control.caption : control.accessibleName;
        // With neither a name, a caption nor a description there is nothing to read out, so no
        // entry is made.
        if (name.empty() && control.accessibleDescription.empty())
            continue;
        velmora_page_add_drawn(int(*i), name.c_str(), control.accessibleDescription.c_str());
    }
    for (const std::size_t i : layers_.timers) {
        if (records[i].enabled)
            startTimer(i);
    }
}

void PageWindow::load()
{
    delivery_.load();
}

void PageWindow::show()
{
    const auto font = embeddedFile(windowFontFile);
    const FontDescription& description = runtime_.program().window.font;
    // -1 tells the page that no control takes the focus.
    const int focus = layers_.tabOrder.empty() ? -1 : int(layers_.tabOrder.front());
    velmora_page_show(description.family.c_str(), font.data(), byteCount(font),
        desktop::pointsToPixels(description.points), focus);
}

void PageWindow::click(std::size_t index)
{
    const auto records = runtime_.form().records();
    // The index comes from the page, so it is checked before use. After an error or close() a
    // click does nothing.
    if (ended_ || index >= records.size() || records[index].kind != ControlKind::PushButton)
        return;
    delivery_.click(records[index].name, records[index].element.value_or(0));
}

bool PageWindow::key(const KeyEvent& event, std::optional<std::size_t> focused)
{
    // An ended window still claims the key, so true does not mean that anything happened.
    if (ended_)
        return true;
    const auto records = runtime_.form().records();
    if (event.key == Key::Tab) {
        // A chord such as Ctrl+Tab is left to the browser when it goes down. The release of Tab is
        // claimed but moves nothing, as the press has already moved the focus.
        if (!event.down || event.otherModifiers)
            return event.down ? false : true;
        // Shift turns the direction round. Controls that are hidden or disabled at this moment are
        // passed over.
        const auto next = desktop::nextInTabOrder(layers_, focused, !event.shift,
            [&](std::size_t i) { return records[i].visible && records[i].enabled; });
        if (next)
            velmora_page_focus(int(*next));
        // The focus never leaves the window.
        return true;
    }
    // Enter and Space mean a click only on a push button; elsewhere, as in a text box, the key is
    // left to the page.
    const bool onButton = focused && *focused < records.size() && records[*focused].kind == ControlKind::PushButton;
    if (!onButton)
        return false;
    if (event.key == Key::Enter) {
        // A held key's repeats and a chord are not a press of the button.
        if (event.down && !event.repeat && !event.shift && !event.otherModifiers)
            click(*focused);
        // Enter on a button counts as used even when it did not click, as for a repeat, a chord or
        // the release.
        return true;
    }
    // Space presses the button going down and clicks it coming up, as a mouse button does.
    if (event.down) {
        // A repeat leaves the flag alone, so holding Space still gives one click on release. A
        // chord clears it, and its release then clicks nothing.
        if (!event.repeat)
            spaceDown_ = !event.shift && !event.otherModifiers;
    } else if (spaceDown_) {
        spaceDown_ = false;
        click(*focused);
    }
    return true;
}

// Replaces any schedule the timer had, so its first period is counted in full from now.
void PageWindow::startTimer(std::size_t index)
{
    auto& schedule = schedules_[index];
    schedule.emplace(std::chrono::milliseconds(runtime_.program().window.controls[index].intervalMs));
    schedule->start(desktop::TickSchedule::Clock::now());
    scheduleTimer(index);
}

void PageWindow::scheduleTimer(std::size_t index)
{
    using namespace std::chrono;
    // The wait is rounded up to whole milliseconds so that the page's timer does not aim before
    // the due time, and a due time already past becomes 0: 12.3 ms gives 13, -4 ms gives 0. The
    // schedule must be set.
    const auto wait = duration<double, std::milli>(schedules_[index]->next() - desktop::TickSchedule::Clock::now());
    velmora_page_timer_set(int(index), std::max(0.0, std::ceil(wait.count())));
}

void PageWindow::timerDue(std::size_t index)
{
    // A call can still arrive for a timer that has been stopped; its schedule is then empty.
    if (ended_ || index >= schedules_.size() || !schedules_[index])
        return;
    const auto now = desktop::TickSchedule::Clock::now();
    // A page's timer may fall due a fraction early on its own clock.
    if (now < schedules_[index]->next()) {
        scheduleTimer(index);
        return;
    }
    // Due times missed while the page was in the background are merged into this one tick.
    schedules_[index]->delivered(now);
    // The schedule is moved on before the handler runs, since the handler may stop this very timer
    // and empty the schedule.
    delivery_.tick(runtime_.form().records()[index].name);
    // Looked at again because the handler may have disabled the timer, through bringUpToRecords,
    // or failed, through report.
    if (!ended_ && schedules_[index])
        scheduleTimer(index);
}

// Each schedule is emptied along with the page's timer, so timerDue ignores a call that was
// already on its way.
void PageWindow::stopTimers()
{
    for (std::size_t i = 0; i < schedules_.size(); ++i) {
        if (schedules_[i]) {
            schedules_[i].reset();
            velmora_page_timer_clear(int(i));
        }
    }
}

// ended_ is never set back: from here on clicks, keys and ticks reach no handler.
void PageWindow::close()
{
    stopTimers();
    ended_ = true;
}

// Sends the page only what differs from what it was last shown. It runs after a handler, so a
// timer switched off and on again within one handler counts as unchanged.
void PageWindow::bringUpToRecords()
{
    const auto records = runtime_.form().records();
    // The scale is passed because the repaint area goes straight to paint(), which works in device
    // pixels, while elements are placed in CSS pixels.
    const desktop::Changes& changes = shown_.update(records, scale_);
    for (const desktop::Change& change : changes.controls) {
        const ControlRecord& now = records[change.index];
        const int index = int(change.index);
        if (now.kind == ControlKind::Timer) {
            // Enabling a running timer keeps its period.
            if (now.enabled && !schedules_[change.index])
                startTimer(change.index);
            else if (!now.enabled && schedules_[change.index]) {
                schedules_[change.index].reset();
                velmora_page_timer_clear(index);
            }
            // A timer has no element to place or show.
            continue;
        }
        if (change.geometry) {
            const desktop::PixelRect place = desktop::toPixelRect(now);
            velmora_page_place(index, place.left, place.top, place.width, place.height);
        }
        if (change.visibility)
            velmora_page_set_visible(index, now.visible);
    }
    // This is the screen reader's entry for a drawn control; its look on the surface changes
    // through the repaint below.
    for (const std::size_t i : layers_.drawnBackToFront) {
        if (drawnVisible_[i] != records[i].visible) {
            drawnVisible_[i] = records[i].visible;
            velmora_page_set_visible(int(i), records[i].visible);
        }
    }
    if (!changes.repaint.empty())
        paint(changes.repaint);
}

void PageWindow::paintAll(double scale)
{
    // Stored first, because paint() and drawShape() read it, as do later partial repaints from
    // bringUpToRecords.
    scale_ = scale;
    const WindowDescription& window = runtime_.program().window;
    const desktop::PixelRect whole
        = desktop::alignedRect(desktop::toPixels(0, 0, window.clientWidth, window.clientHeight, scale_));
    surface_.resize(whole.width, whole.height);
    paint(desktop::toPixels(0, 0, window.clientWidth, window.clientHeight, scale_));
}

// Repaints one area from the ground up: it is widened to whole pixels, cut to the surface, filled
// with the window's colour, and the drawn controls that reach into it are laid over it back to
// front.
void PageWindow::paint(const desktop::PixelRectF& area)
{
    const WindowDescription& window = runtime_.program().window;
    const desktop::PixelRect clip = surface_.clipped(desktop::alignedRect(area));
    if (clip.width <= 0 || clip.height <= 0)
        return;
    surface_.fill(clip, window.backColour);
    const desktop::PixelRectF clipArea { double(clip.left), double(clip.top), double(clip.width), double(clip.height) };
    for (const std::size_t i : layers_.drawnBackToFront) {
        const ControlRecord& record = shown_[i];
        const desktop::PixelRectF bounds = desktop::drawnBounds(record, scale_);
        // Touching edges do not overlap: with a clip from 10 to 30, a control that ends at 10 or
        // starts at 30 is skipped.
        if (!record.visible || bounds.empty() || bounds.right() <= clipArea.left || bounds.left >= clipArea.right()
            || bounds.bottom() <= clipArea.top || bounds.top >= clipArea.bottom())
            continue;
        if (record.kind == ControlKind::Shape) {
            drawShape(record, clip);
            continue;
        }
        const ControlDescription& control = window.controls[i];
        const desktop::PixelRect box = desktop::alignedRect(desktop::toPixels(record, scale_));
        if (control.backColour)
            surface_.fill(intersected(box, clip), *control.backColour);
        // The caption gets its whole box, not the part inside the clip, so the text is laid out
        // alike however small the repainted area is.
        if (!control.caption.empty())
            surface_.caption(box, control.caption, textColour, desktop::pointsToPixels(window.font.points, scale_));
    }
    surface_.show(clip);
}

void PageWindow::drawShape(const ControlRecord& record, const desktop::PixelRect& clip)
{
    const desktop::PixelCircle circle = desktop::shapeCircle(record, scale_);
    if (circle.diameter <= 0)
        return;
    desktop::ArgbImage image
        = raster_.render(circle.centreX, circle.centreY, circle.diameter, scale_, record.fillColour, textColour);
    if (image.empty())
        return;
    // Only what lies in the painted area.
    const desktop::PixelRect area = intersected({ image.left, image.top, image.width, image.height }, clip);
    if (area.width <= 0 || area.height <= 0)
        return;
    // A shape that reaches past the clip is cut to it first. Outside the clip the ground was not
    // refilled, so blending there again would put its half-covered edge pixels on top of
    // themselves and thicken the edge.
    if (area.width != image.width || area.height != image.height) {
        desktop::ArgbImage part;
        part.left = area.left;
        part.top = area.top;
        part.width = part.stride = area.width;
        part.height = area.height;
        part.pixels.resize(std::size_t(area.width) * std::size_t(area.height));
        // image.at takes surface coordinates, while `part` is packed from 0. With an image from 90
        // to 110 and a clip ending at 100, area.left is 90 and columns 0 to 9 are read from 90 to
        // 99.
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x)
                part.pixels[std::size_t(y) * std::size_t(area.width) + x] = image.at(area.left + x, area.top + y);
        }
        surface_.blend(part);
        return;
    }
    surface_.blend(image);
}

void PageWindow::report(const RuntimeError& error)
{
    // Timers are stopped and the window is marked as ended before the error is shown, so no
    // handler runs while the box is up.
    stopTimers();
    ended_ = true;
    std::fprintf(stderr, "%s\n", desktop::errorLine(error).c_str());
    velmora_page_report(runtime_.program().window.caption.c_str(), desktop::errorBoxText(error).c_str());
}

} // namespace velmora::toolkit::web

using velmora::toolkit::web::PageWindow;

// What the page calls, with the window it was given at open.
extern "C" {

EMSCRIPTEN_KEEPALIVE void velmora_window_click(PageWindow* window, int index)
{
    // A negative index becomes a very large size_t, which the bounds check in click() turns away.
    window->click(std::size_t(index));
}

EMSCRIPTEN_KEEPALIVE int velmora_window_key(
    PageWindow* window, int key, int focused, int down, int shift, int otherModifiers, int repeat)
{
    // The page must send the numbers of Key, 1 to 3; the cast does not check them.
    const PageWindow::KeyEvent event {
        .key = velmora::toolkit::web::Key(key),
        .down = down != 0,
        .shift = shift != 0,
        .otherModifiers = otherModifiers != 0,
        .repeat = repeat != 0,
    };
    // A negative `focused` means that no control has the focus.
    return window->key(event, focused < 0 ? std::nullopt : std::optional<std::size_t>(std::size_t(focused)));
}

EMSCRIPTEN_KEEPALIVE void velmora_window_timer(PageWindow* window, int index)
{
    window->timerDue(std::size_t(index));
}

EMSCRIPTEN_KEEPALIVE void velmora_window_paint(PageWindow* window, double scale)
{
    window->paintAll(scale);
}

EMSCRIPTEN_KEEPALIVE void velmora_window_close(PageWindow* window)
{
    // The window is ended but not deleted, so a late call from the page still finds an object.
    window->close();
}

} // extern "C"
