// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PageDesktop.h"

#include "EmbeddedFiles.h"
#include "Page.h"

#include <desktop/Pixels.h>

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

namespace velmora::toolkit::web {

namespace {

// Carries out the host's desktop calls in a browser page. Calls from the host go out through the
// functions of Page.h, and the exported functions at the end bring clicks, keys, timers and paints
// back in. Drawing is done in two steps: invalidate gathers an area in CSS pixels and asks for a
// paint, and paintDue later has the host draw it into a surface of device pixels and shows the
// result. The ratio between the two measures is set by applyScale, which must therefore come
// before any drawing.
int byteCount(std::span<const unsigned char> bytes)
{
    return int(bytes.size());
}

} // namespace

// The host is given this object while it is still under construction; building the window is a
// separate step, in start().
PageDesktop::PageDesktop(ProgramDescription program)
    : host_(std::move(program), *this)
{
}

void PageDesktop::start()
{
    host_.build();
    host_.start();
}

void PageDesktop::createWindow(const WindowDescription& window)
{
    const auto icon = embeddedFile(window.icon);
    // The page hands this pointer back with its events, so the object must stay at its address for
    // as long as the page can call. An icon that is not found is passed with size 0.
    velmora_page_open(this, window.backColour, window.caption.c_str(), window.accessibleDescription.c_str(),
        icon.data(), byteCount(icon), window.font.family.c_str());
    for (std::size_t i = 0; i < window.controls.size(); ++i) {
        if (window.controls[i].kind == ControlKind::PictureBox)
            velmora_page_prepare_picture(int(i), window.controls[i].content.c_str());
    }
}

void PageDesktop::destroyWindow()
{
    velmora_page_destroy();
}

void PageDesktop::applyScale(const desktop::ScaledWindow& window)
{
    client_ = window.client;
    fontPixels_ = window.fontPixels;
    // The page chooses the ratio, and the surface follows it: a client area of 400 by 300 at a
    // ratio of 1.5 needs 600 by 450 device pixels.
    ratio_ = velmora_page_set_client(client_.width, client_.height, fontPixels_);
    surface_.resize(int(std::lround(client_.width * ratio_)), int(std::lround(client_.height * ratio_)));
    // A new surface is painted whole.
    invalidate({ 0, 0, client_.width, client_.height });
}

std::optional<std::string> PageDesktop::text(const std::string& file, const std::string& encoding)
{
    const auto bytes = embeddedFile(file);
    // A missing file and an empty one look the same here, and both give no text.
    if (bytes.empty())
        return std::nullopt;
    // The browser's own decoder: UTF-8 takes at most three bytes for a character of a code page.
    std::string decoded(bytes.size() * 3, '\0');
    const int length
        = velmora_page_decode(bytes.data(), byteCount(bytes), encoding.c_str(), decoded.data(), int(decoded.size()));
    // A negative length means bytes that are not valid in the encoding; one above the buffer's
    // size means the text did not fit. Otherwise the buffer is cut to what was written: 10 bytes
    // get room for 30, and a length of 12 keeps 12.
    if (length < 0 || std::size_t(length) > decoded.size())
        return std::nullopt;
    decoded.resize(std::size_t(length));
    return decoded;
}

void PageDesktop::createChild(const desktop::NewChild& child)
{
    const ControlDescription& control = child.control;
    const int index = int(child.index);
    const desktop::AccessibleItem accessible = host_.accessibleItem(child.index);
    const char* name = accessible.name.c_str();
    const char* description = accessible.description.c_str();
    const desktop::TextBoxKind& kind = child.textBox;
    switch (control.kind) {
    case ControlKind::PushButton:
        velmora_page_add_button(index, control.caption.c_str(), child.background, name, description);
        break;
    case ControlKind::TextBox:
        velmora_page_add_text(index, child.text.c_str(), child.background, name, description, kind.readOnly,
            kind.verticalScrollBar, kind.horizontalScrollBar, kind.wrapAtBlanks);
        break;
    case ControlKind::PictureBox:
        velmora_page_add_picture(index, child.background, name, description);
        break;
    case ControlKind::Timer:
    case ControlKind::Shape:
    case ControlKind::Label:
        return;
    }
    // Hidden until the host shows it, as the page makes it; one of the window at rest is as the host
    // left it there.
    placeChild(child.index, child.place);
}

void PageDesktop::placeChild(std::size_t index, const desktop::PixelRect& place)
{
    velmora_page_place(int(index), place.left, place.top, place.width, place.height);
}

void PageDesktop::showChild(std::size_t index, bool visible)
{
    velmora_page_set_visible(int(index), visible);
}

// The page puts each control above the one before it, so the list is walked from its back end. For
// 2, 0, 1 the calls go 1 (marked as first), 0, 2, and 2 ends up in front.
void PageDesktop::stackChildren(const std::vector<std::size_t>& frontToBack)
{
    bool first = true;
    for (auto index = frontToBack.rbegin(); index != frontToBack.rend(); ++index) {
        velmora_page_stack(int(*index), first);
        first = false;
    }
}

void PageDesktop::focusChild(std::size_t index)
{
    velmora_page_focus(int(index));
}

std::optional<std::size_t> PageDesktop::focusedChild() const
{
    const int index = velmora_page_focused();
    return index < 0 ? std::nullopt : std::optional<std::size_t>(std::size_t(index));
}

// Items are added to the page on the first call alone, and later calls change only their
// visibility. The first list must therefore hold every drawn item, with its final name and
// description.
void PageDesktop::showDrawnItems(const std::vector<desktop::AccessibleItem>& items)
{
    for (const desktop::AccessibleItem& drawn : items) {
        if (!drawnAdded_)
            velmora_page_add_drawn(int(drawn.index), drawn.name.c_str(), drawn.description.c_str());
        velmora_page_set_visible(int(drawn.index), drawn.visible);
    }
    drawnAdded_ = true;
}

desktop::TickSchedule::Clock::time_point PageDesktop::now() const
{
    return desktop::TickSchedule::Clock::now();
}

// The interval is not used: scheduleTimer works from the host's next due time instead.
void PageDesktop::startTimer(std::size_t index, std::chrono::milliseconds)
{
    velmora_page_run(1);
    scheduleTimer(index);
}

// A stop that comes with the end of the program is not announced, but the page's timer is cleared
// in either case.
void PageDesktop::stopTimer(std::size_t index)
{
    if (!host_.ended())
        velmora_page_run(0);
    velmora_page_timer_clear(int(index));
}

void PageDesktop::scheduleTimer(std::size_t index)
{
    const auto due = host_.nextDue(index);
    if (!due)
        return;
    const auto wait = std::chrono::duration<double, std::milli>(*due - now());
    // Rounded up so that the delay never ends before the due time: 12.3 ms becomes 13. A due time
    // already past gives 0, a wake-up as soon as possible.
    velmora_page_timer_set(int(index), std::max(0.0, std::ceil(wait.count())));
}

void PageDesktop::click(std::size_t index)
{
    // Noted before the click, because its handler may start or stop timers and the earlier state
    // could not be told afterwards.
    std::vector<std::size_t> running;
    for (std::size_t i = 0; i < host_.window().controls.size(); ++i) {
        if (host_.timerRunning(i))
            running.push_back(i);
    }
    host_.click(index);
    // A press that leaves a running timer running starts it again, as far as anyone watching can
    // tell: the run begins anew.
    for (const std::size_t i : running) {
        if (host_.timerRunning(i) && !host_.ended()) {
            velmora_page_run(2);
            // One announcement is enough for a click, however many timers kept running.
            break;
        }
    }
}

void PageDesktop::timerFell(std::size_t index)
{
    // The page's timers wake once: the next is set for the host's next due time, after a tick
    // and after a wake-up a fraction early on the run's own clock alike.
    host_.timerWoke(index);
    // Where the host has no further due time, this sets nothing and the timer stays at rest.
    scheduleTimer(index);
}

void PageDesktop::invalidate(const desktop::PixelRect& area)
{
    if (area.width <= 0 || area.height <= 0)
        return;
    // Areas add up in a single rectangle until the next paint, so several changes in a row cost
    // one paint.
    dirty_ = dirty_ ? desktop::united(*dirty_, area) : area;
    velmora_page_request_paint();
}

void PageDesktop::paintDue()
{
    if (!dirty_)
        return;
    const desktop::PixelRect area = *dirty_;
    // Emptied before the host paints, so that an area invalidated during the painting is kept for
    // the next paint.
    dirty_.reset();
    // In device pixels, while the host is given the area in CSS pixels. It bounds what fill and
    // drawCoverage write during this paint.
    clip_ = surface_.clipped(toDevice(area));
    if (clip_.width <= 0 || clip_.height <= 0)
        return;
    host_.paint(area);
    surface_.show(clip_);
}

// Rounds the edges and takes the size from them, so that neighbouring boxes meet without a gap or
// an overlap. At a ratio of 1.5, a box at 1 of width 1 covers 2 to 3, and its neighbour at 2
// covers 3 to 5; rounding the widths alone would make both 2 wide.
desktop::PixelRect PageDesktop::toDevice(const desktop::PixelRect& area) const noexcept
{
    const auto edge = [this](int css) { return int(std::lround(css * ratio_)); };
    const int left = edge(area.left);
    const int top = edge(area.top);
    return { left, top, edge(area.left + area.width) - left, edge(area.top + area.height) - top };
}

void PageDesktop::fill(const desktop::PixelRect& area, ColourValue colour)
{
    surface_.fill(desktop::intersected(toDevice(area), clip_), colour);
}

void PageDesktop::drawCoverage(const desktop::ArgbImage& image)
{
    // The image is already placed in device pixels, so it is not put through toDevice as the area
    // in fill is.
    const desktop::PixelRect area = desktop::intersected({ image.left, image.top, image.width, image.height }, clip_);
    if (area.width <= 0 || area.height <= 0)
        return;
    if (area.width == image.width && area.height == image.height) {
        surface_.blend(image);
        return;
    }
    // Only the part in the painted area: what lies beside it is not painted anew.
    desktop::ArgbImage part;
    part.left = area.left;
    part.top = area.top;
    // The copy is packed, with no gap between rows, so its stride is its width. An image 20 wide
    // at 10, cut to an area from 15 to 25, gives a part 10 wide at 15.
    part.width = part.stride = area.width;
    part.height = area.height;
    part.pixels.resize(std::size_t(area.width) * std::size_t(area.height));
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x)
            part.pixels[std::size_t(y) * std::size_t(area.width) + std::size_t(x)]
                = image.at(area.left + x, area.top + y);
    }
    surface_.blend(part);
}

void PageDesktop::drawCaption(const desktop::PixelRect& box, const std::string& caption, ColourValue colour)
{
    surface_.caption(toDevice(box), caption, colour, int(std::lround(fontPixels_ * ratio_)));
}

ColourValue PageDesktop::systemColour(desktop::SystemColour role) const
{
    switch (role) {
    case desktop::SystemColour::WindowText:
    case desktop::SystemColour::ButtonText:
        // The page's own controls are drawn black on their colours.
        return 0x000000;
    case desktop::SystemColour::ButtonFace:
        return velmora_page_system_colour(0);
    case desktop::SystemColour::Window:
        // Leaves the switch for the return below, which asks for the ground of a text box.
        break;
    }
    return velmora_page_system_colour(1);
}

desktop::FrameGeometry PageDesktop::frameGeometry() const
{
    int width = 0;
    int height = 0;
    velmora_page_viewport(&width, &height);
    // The page has no frame of its own: the window is its client area.
    return { .workArea = { 0, 0, width, height }, .outer = { surface_.width(), surface_.height() } };
}

void PageDesktop::showFrameAt(std::optional<desktop::PixelPoint> origin)
{
    int width = 0;
    int height = 0;
    const double devicePixelRatio = velmora_page_viewport(&width, &height);
    const desktop::PixelPoint at = origin.value_or(desktop::PixelPoint {});
    // The origin comes in device pixels and the page wants CSS pixels: with a device pixel ratio
    // of 2, 300 becomes 150. The last value is how far the window is scaled to fit, so a ratio_ of
    // 1.5 gives 0.75 there.
    velmora_page_show_window(at.x / devicePixelRatio, at.y / devicePixelRatio, ratio_ / devicePixelRatio);
}

void PageDesktop::relayout()
{
    if (host_.ended())
        return;
    // The new ratio is only compared here; ratio_ itself is set in applyScale. The host is asked
    // to rescale when the two differ, and is told of the changed screen either way.
    const double ratio = velmora_page_set_client(client_.width, client_.height, fontPixels_);
    if (ratio != ratio_)
        host_.rescale();
    host_.screenChanged();
}

void PageDesktop::writeErrorLine(const std::string& line)
{
    velmora_page_error_line(line.c_str());
}

void PageDesktop::showErrorBox(const std::string& caption, const std::string& text)
{
    velmora_page_report(caption.c_str(), text.c_str());
}

void PageDesktop::quit(int status)
{
    // The host has stopped the timers before it ends the program.
    velmora_page_quit(status);
}

} // namespace velmora::toolkit::web

using velmora::toolkit::web::PageDesktop;

// What the page calls, with the desktop it was given when the window was opened.
extern "C" {

// The index must be that of a control and not negative, since the cast would turn -1 into a huge
// number. The same holds for the timer and focus calls below.
EMSCRIPTEN_KEEPALIVE void velmora_window_click(PageDesktop* desktop, int index)
{
    desktop->click(std::size_t(index));
}

EMSCRIPTEN_KEEPALIVE int velmora_window_key(
    PageDesktop* desktop, int key, int shift, int control, int alt, int meta, int repeat)
{
    namespace desktops = velmora::toolkit::desktop;
    // The page's numbers for the keys that it reports: 1 Tab, 2 Enter (either), 3 the space bar.
    const desktops::Key toolkitKey = key == 1 ? desktops::Key::Tab
        : key == 2                            ? desktops::Key::Enter
        : key == 3                            ? desktops::Key::Space
                                              : desktops::Key::Other;
    const desktops::KeyPress press {
        .key = toolkitKey,
        .shift = shift != 0,
        .control = control != 0,
        .alt = alt != 0,
        .meta = meta != 0,
        .autoRepeat = repeat != 0,
    };
    // Returns 1 when the host took the key and 0 when it did not.
    return desktop->host().key(press) == desktops::KeyResult::Taken;
}

EMSCRIPTEN_KEEPALIVE void velmora_window_timer(PageDesktop* desktop, int index)
{
    desktop->timerFell(std::size_t(index));
}

// Harmless when nothing is due, as paintDue returns at once without a dirty area.
EMSCRIPTEN_KEEPALIVE void velmora_window_paint(PageDesktop* desktop)
{
    desktop->paintDue();
}

EMSCRIPTEN_KEEPALIVE void velmora_window_relayout(PageDesktop* desktop)
{
    desktop->relayout();
}

EMSCRIPTEN_KEEPALIVE void velmora_window_activated(PageDesktop* desktop)
{
    desktop->host().activated();
}

EMSCRIPTEN_KEEPALIVE void velmora_window_focused(PageDesktop* desktop, int index)
{
    desktop->host().focusMoved(std::size_t(index));
}

// Only passes the request to the host; taking the window off the page is left to destroyWindow.
EMSCRIPTEN_KEEPALIVE void velmora_window_close(PageDesktop* desktop)
{
    desktop->host().close();
}

} // extern "C"
