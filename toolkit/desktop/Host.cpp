// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Host.h"

#include <algorithm>
#include <cmath>

namespace velmora::toolkit::desktop {

namespace {

bool overlaps(const PixelRect& a, const PixelRect& b) noexcept
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
        && b.top < a.top + a.height;
}

bool modified(const KeyPress& press) noexcept
{
    return press.shift || press.control || press.alt || press.meta;
}

ScaledWindow windowAt(const WindowDescription& window, double scale)
{
    const PixelRectF client = toPixels(0, 0, window.clientWidth, window.clientHeight, scale);
    return { .window = window,
        .client = { int(std::lround(client.width)), int(std::lround(client.height)) },
        .fontPixels = pointsToPixels(window.font.points, scale) };
}

// As stored, the last line end included; the lines end in "\n" whatever the file has.
std::string withPlainLineEnds(const std::string& stored)
{
    std::string text;
    text.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n')
            continue;
        text += stored[i];
    }
    return text;
}

AccessibleRole roleOf(ControlKind kind) noexcept
{
    switch (kind) {
    case ControlKind::PictureBox:
    case ControlKind::Shape:
        return AccessibleRole::Graphic;
    case ControlKind::PushButton:
        return AccessibleRole::PushButton;
    case ControlKind::TextBox:
        return AccessibleRole::Text;
    case ControlKind::Timer:
    case ControlKind::Label:
        break;
    }
    return AccessibleRole::StaticText;
}

} // namespace

Host::Host(ProgramDescription program, Desktop& desktop)
    : desktop_(desktop)
    , runtime_(std::move(program))
    , delivery_(runtime_, { [this] { bringUpToRecords(); }, [this](const RuntimeError& error) { report(error); } })
    , shown_(runtime_.form().records())
    , layers_(layersOf(runtime_.program().window))
    , schedules_(runtime_.form().records().size())
    , accounts_(runtime_.form().records().size())
{
    // A drawn control is read by its caption where it has no name of its own; one with neither
    // (a strip of colour, the moving circle) is not read at all.
    for (auto i = layers_.drawnBackToFront.rbegin(); i != layers_.drawnBackToFront.rend(); ++i) {
        const ControlDescription& control = window().controls[*i];
        if (!control.accessibleName.empty() || !control.caption.empty() || !control.accessibleDescription.empty())
            drawnFrontToBack_.push_back(*i);
    }
}

void Host::build()
{
    desktop_.createWindow(window());
    if (ended())
        return;
    // The desktop knows its scale once the window exists, on the screen where it is.
    const double scale = desktop_.scale();
    desktop_.applyScale(windowAt(window(), scale));
    if (ended())
        return;
    const auto& controls = window().controls;
    for (std::size_t i = 0; i < controls.size() && !ended(); ++i) {
        const ControlDescription& control = controls[i];
        if (control.kind == ControlKind::Timer) {
            if (shown_[i].enabled)
                startTimer(i);
        } else if (isWindowed(control.kind)) {
            desktop_.createChild({ .index = i,
                .control = control,
                .place = toPixelRect(shown_[i], scale),
                .text = control.kind == ControlKind::TextBox ? textOf(control) : std::string(),
                .background = backgroundOf(control),
                .ownBackground = control.backColour.has_value(),
                .textBox = {} });
            if (!ended() && shown_[i].visible)
                desktop_.showChild(i, true);
        }
    }
    if (!ended())
        desktop_.stackChildren(layers_.windowedFrontToBack);
    if (!ended())
        desktop_.showDrawnItems(drawnItems());
}

void Host::start()
{
    if (ended())
        return;
    delivery_.load();
    if (ended())
        return;
    centre();
    activated();
}

void Host::centre()
{
    const FrameGeometry frame = desktop_.frameGeometry();
    if (frame.workArea.width > 0 && frame.workArea.height > 0)
        desktop_.showFrameAt(centredFrameOrigin(frame.outer.width, frame.outer.height, frame.workArea));
    else
        desktop_.showFrameAt(std::nullopt);
}

void Host::screenChanged()
{
    if (!ended())
        centre();
}

void Host::click(std::size_t index)
{
    const auto& controls = window().controls;
    if (ended() || index >= controls.size() || controls[index].kind != ControlKind::PushButton)
        return;
    delivery_.click(controls[index].name, controls[index].element.value_or(0));
}

void Host::timerWoke(std::size_t index)
{
    // A wake-up that was already queued when its timer stopped is none.
    if (ended() || !timerRunning(index))
        return;
    ++accounts_[index].wakeUps;
    TickSchedule& schedule = *schedules_[index];
    const auto now = desktop_.now();
    if (!schedule.due(now))
        return;
    schedule.delivered(now);
    timerDue(index);
}

void Host::timerDue(std::size_t index)
{
    // A tick that was already queued when its timer stopped is not delivered.
    if (ended() || !timerRunning(index))
        return;
    ++accounts_[index].ticks;
    delivery_.tick(window().controls[index].name);
}

KeyResult Host::key(const KeyPress& press)
{
    if (ended())
        return KeyResult::Taken;
    const std::optional<std::size_t> focus = desktop_.focusedChild();
    const bool onButton
        = focus && *focus < window().controls.size() && window().controls[*focus].kind == ControlKind::PushButton;
    switch (press.key) {
    case Key::Tab:
        // With Ctrl, Alt or the system key, Tab belongs to the desktop.
        if (press.control || press.alt || press.meta)
            return KeyResult::Passed;
        moveFocus(!press.shift);
        return KeyResult::Taken;
    case Key::Enter:
        if (!onButton)
            return KeyResult::Passed;
        // Enter clicks the focused button as Space does, once however long it is held; a
        // modifier makes it another key.
        if (!modified(press) && !press.autoRepeat)
            click(*focus);
        return KeyResult::Taken;
    case Key::Space:
        // The button's own press and release click it, with the pressed look between them.
        if (onButton && modified(press))
            return KeyResult::Taken;
        return KeyResult::Passed;
    case Key::Other:
        break;
    }
    return KeyResult::Passed;
}

void Host::close()
{
    if (ended())
        return;
    // The program ends with its window: no tick may follow, whatever is still due.
    stopTimers();
    end(0);
    desktop_.destroyWindow();
    desktop_.quit(0);
}

void Host::activated()
{
    if (ended() || desktop_.focusedChild())
        return;
    if (lastFocus_ && canTakeFocus(*lastFocus_)) {
        desktop_.focusChild(*lastFocus_);
        return;
    }
    if (const auto first
        = nextInTabOrder(layers_, std::nullopt, true, [this](std::size_t i) { return canTakeFocus(i); }))
        desktop_.focusChild(*first);
}

void Host::deactivated()
{
    if (const auto focus = desktop_.focusedChild())
        lastFocus_ = focus;
}

void Host::focusMoved(std::size_t index)
{
    lastFocus_ = index;
}

void Host::paint(const PixelRect& area)
{
    const double scale = desktop_.scale();
    desktop_.fill(area, window().backColour);
    const auto& controls = window().controls;
    for (const std::size_t i : layers_.drawnBackToFront) {
        const ControlRecord& record = shown_[i];
        if (!record.visible || !overlaps(alignedRect(drawnBounds(record, scale)), area))
            continue;
        if (record.kind == ControlKind::Shape) {
            const PixelCircle circle = shapeCircle(record, scale);
            if (!(circle.diameter > 0))
                continue;
            const double ratio = desktop_.deviceRatio();
            desktop_.drawCoverage(
                raster_.render(circle.centreX * ratio, circle.centreY * ratio, circle.diameter * ratio, scale * ratio,
                    record.fillColour, desktop_.systemColour(SystemColour::WindowText)));
            continue;
        }
        const ControlDescription& control = controls[i];
        const PixelRect box = toPixelRect(record, scale);
        // Opaque, in the system's colour where the label has none of its own.
        desktop_.fill(box, backgroundOf(control));
        if (!control.caption.empty())
            desktop_.drawCaption(box, control.caption, desktop_.systemColour(SystemColour::ButtonText));
    }
}

void Host::rescale()
{
    const double scale = desktop_.scale();
    const ScaledWindow scaled = windowAt(window(), scale);
    desktop_.applyScale(scaled);
    for (const std::size_t i : layers_.windowedFrontToBack)
        desktop_.placeChild(i, toPixelRect(shown_[i], scale));
    desktop_.showDrawnItems(drawnItems());
    desktop_.invalidate({ 0, 0, scaled.client.width, scaled.client.height });
}

void Host::startupFailure(const std::string& what)
{
    if (ended())
        return;
    stopTimers();
    end(startupFailureExitCode);
    desktop_.writeErrorLine("Velmora: " + what);
    desktop_.showErrorBox(window().caption, what);
    desktop_.destroyWindow();
    desktop_.quit(startupFailureExitCode);
}

AccessibleItem Host::accessibleItem(std::size_t index) const
{
    const ControlDescription& control = window().controls.at(index);
    const bool drawn = !isWindowed(control.kind);
    return { .index = index,
        .role = roleOf(control.kind),
        .name = drawn && control.accessibleName.empty() ? control.caption : control.accessibleName,
        .description = control.accessibleDescription,
        .place = toPixelRect(shown_[index], desktop_.scale()),
        .visible = shown_[index].visible };
}

std::vector<AccessibleItem> Host::drawnItems() const
{
    std::vector<AccessibleItem> items;
    items.reserve(drawnFrontToBack_.size());
    for (const std::size_t i : drawnFrontToBack_)
        items.push_back(accessibleItem(i));
    return items;
}

std::optional<std::size_t> Host::indexOf(std::string_view name, std::optional<std::int16_t> element) const
{
    return runtime_.form().indexOf(name, element);
}

bool Host::timerRunning(std::size_t index) const
{
    return index < schedules_.size() && schedules_[index].has_value();
}

std::optional<TickSchedule::Clock::time_point> Host::nextDue(std::size_t index) const
{
    if (!timerRunning(index))
        return std::nullopt;
    return schedules_[index]->next();
}

Host::TimerAccount Host::timerAccount(std::size_t index) const
{
    return index < accounts_.size() ? accounts_[index] : TimerAccount {};
}

void Host::bringUpToRecords()
{
    const double scale = desktop_.scale();
    const auto records = runtime_.form().records();
    // What a screen reader finds of the drawn controls follows the records as shown.
    const bool drawnChanged = std::any_of(
        drawnFrontToBack_.begin(), drawnFrontToBack_.end(), [&](std::size_t i) { return !(shown_[i] == records[i]); });
    const Changes& changes = shown_.update(records, scale);
    for (const Change& change : changes.controls) {
        const ControlRecord& now = records[change.index];
        if (now.kind == ControlKind::Timer) {
            // Enabling a running timer keeps its period.
            if (now.enabled && !timerRunning(change.index))
                startTimer(change.index);
            else if (!now.enabled && timerRunning(change.index))
                stopTimer(change.index);
            continue;
        }
        if (change.geometry)
            desktop_.placeChild(change.index, toPixelRect(now, scale));
        if (change.visibility)
            desktop_.showChild(change.index, now.visible);
    }
    if (drawnChanged)
        desktop_.showDrawnItems(drawnItems());
    const PixelRect repaint = alignedRect(changes.repaint);
    if (repaint.width > 0 && repaint.height > 0)
        desktop_.invalidate(repaint);
}

void Host::report(const RuntimeError& error)
{
    stopTimers();
    end(runtimeErrorExitCode);
    desktop_.writeErrorLine(errorLine(error));
    desktop_.showErrorBox(window().caption, errorBoxText(error));
    desktop_.destroyWindow();
    desktop_.quit(runtimeErrorExitCode);
}

void Host::startTimer(std::size_t index)
{
    const std::chrono::milliseconds interval(window().controls[index].intervalMs);
    // The grid starts where the desktop's timer does: it is set once for the run.
    schedules_[index].emplace(interval).start(desktop_.now());
    desktop_.startTimer(index, interval);
}

void Host::stopTimer(std::size_t index)
{
    schedules_[index].reset();
    desktop_.stopTimer(index);
}

void Host::stopTimers()
{
    for (std::size_t i = 0; i < schedules_.size(); ++i) {
        if (timerRunning(i))
            stopTimer(i);
    }
}

void Host::end(int status)
{
    if (!exitStatus_)
        exitStatus_ = status;
}

void Host::moveFocus(bool forward)
{
    const auto next
        = nextInTabOrder(layers_, desktop_.focusedChild(), forward, [this](std::size_t i) { return canTakeFocus(i); });
    if (next)
        desktop_.focusChild(*next);
}

ColourValue Host::backgroundOf(const ControlDescription& control) const
{
    if (control.backColour)
        return *control.backColour;
    return desktop_.systemColour(
        control.kind == ControlKind::TextBox ? SystemColour::Window : SystemColour::ButtonFace);
}

bool Host::canTakeFocus(std::size_t index) const
{
    const auto& order = layers_.tabOrder;
    return std::find(order.begin(), order.end(), index) != order.end() && shown_[index].visible
        && shown_[index].enabled;
}

std::string Host::textOf(const ControlDescription& control)
{
    if (control.content.empty())
        return {};
    const std::string encoding = control.contentEncoding.empty() ? "UTF-8" : control.contentEncoding;
    const std::optional<std::string> stored = desktop_.text(control.content, encoding);
    if (!stored) {
        desktop_.writeErrorLine("Velmora: cannot read " + control.content + " as " + encoding);
        return {};
    }
    return withPlainLineEnds(*stored);
}

} // namespace velmora::toolkit::desktop
