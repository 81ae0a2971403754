// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Accessible.h"
#include "Application.h"
#include "Content.h"
#include "Gdi.h"
#include "TickTimer.h"

#include <core/FormRuntime.h>
#include <desktop/Host.h>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::toolkit::win32 {

/** A key message as the host's key, with the modifiers as the keyboard state has them; none for other keys. */
std::optional<desktop::KeyPress> toolkitKey(const MSG& message, const BYTE (&keyboard)[256]);

/**
 * The window object on the Windows desktop: the host's desktop calls done with child windows,
 * GDI and waitable timers, and the messages of the window and its children handed to the host.
 * Shapes and labels are drawn, double-buffered, on the window's own surface, which the child
 * windows clip.
 */
class FormWindow final : private desktop::Desktop {
public:
    /** Builds the window and its children; a failure of the desktop ends the program at once. */
    explicit FormWindow(ProgramDescription program);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    desktop::Host& host() noexcept { return host_; }
    const desktop::Host& host() const noexcept { return host_; }
    HWND handle() const noexcept { return window_.get(); }

    /** Keys that the host decides on, before the message reaches a control. */
    bool preTranslate(const MSG& message);

    /** The waitable timers that the thread's own loop waits for now, beside its messages. */
    const std::vector<HANDLE>& timerWaits() const noexcept { return waits_; }
    /** The one at this place in timerWaits() is signalled: a wake-up for the host. */
    void timerSignalled(std::size_t place);
    /** While on, the timers post their wake-ups as messages instead, for a loop of the system's. */
    void postTimerWakeUps(bool posting);

private:
    struct Child {
        HWND handle = nullptr;
        std::wstring caption;
        Picture picture;
        COLORREF background = 0;
    };

    /** The window's and the picture's: their object comes with WM_NCCREATE and goes with WM_NCDESTROY. */
    template <LRESULT (FormWindow::*handler)(HWND, UINT, WPARAM, LPARAM)>
    static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
    /** The system's button and edit, answering a screen reader with the description's words. */
    static LRESULT CALLBACK systemControlProc(HWND, UINT, WPARAM, LPARAM);
    /** What a screen reader is told of a child window beyond the system's own. */
    AccessibleAnswers childAnswers(HWND child) const;
    LRESULT onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onPictureMessage(HWND picture, UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<std::size_t> indexOfChild(HWND handle) const;
    void listTimerWaits();
    void drawButton(const DRAWITEMSTRUCT& item);
    void failed(const char* what);

    // What the host asks of the desktop.
    double scale() const override { return scale_; }
    double deviceRatio() const override { return 1.0; }
    void createWindow(const WindowDescription& window) override;
    void destroyWindow() override { window_.reset(); }
    void applyScale(const desktop::ScaledWindow& window) override;
    std::optional<std::string> text(const std::string& file, const std::string& encoding) override;
    void createChild(const desktop::NewChild& child) override;
    void placeChild(std::size_t index, const desktop::PixelRect& place) override
    {
        SetWindowPos(children_[index].handle, nullptr, place.left, place.top, place.width, place.height,
            SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void showChild(std::size_t index, bool visible) override
    {
        ShowWindow(children_[index].handle, visible ? SW_SHOWNA : SW_HIDE);
    }
    void stackChildren(const std::vector<std::size_t>& frontToBack) override;
    void focusChild(std::size_t index) override { SetFocus(children_[index].handle); }
    std::optional<std::size_t> focusedChild() const override { return indexOfChild(GetFocus()); }
    // A screen reader asks for them when it wants them (WM_GETOBJECT).
    void showDrawnItems(const std::vector<desktop::AccessibleItem>&) override { }
    desktop::TickSchedule::Clock::time_point now() const override;
    void startTimer(std::size_t index, std::chrono::milliseconds interval) override;
    void stopTimer(std::size_t index) override;
    void invalidate(const desktop::PixelRect& area) override
    {
        const RECT rect = toRect(area);
        InvalidateRect(window_.get(), &rect, FALSE);
    }
    void fill(const desktop::PixelRect& area, ColourValue colour) override
    {
        fillRect(buffer_.dc(), toRect(area), colour);
    }
    void drawCoverage(const desktop::ArgbImage& image) override;
    void drawCaption(const desktop::PixelRect& box, const std::string& caption, ColourValue colour) override;
    ColourValue systemColour(desktop::SystemColour role) const override;
    desktop::FrameGeometry frameGeometry() const override;
    void showFrameAt(std::optional<desktop::PixelPoint> origin) override;
    void writeErrorLine(const std::string& line) override { win32::writeErrorLine(line); }
    void showErrorBox(const std::string& caption, const std::string& text) override;
    void quit(int status) override { PostQuitMessage(status); }

    // The handles outlive the window, which uses them: it goes first.
    Font font_;
    Icon bigIcon_;
    Icon smallIcon_;
    BackBuffer buffer_; // the surface, as big as the client area
    SIZE frameSize_ {}; // the outer frame around the client area at the current dpi
    double scale_ = 1.0;
    UINT dpi_ = 96;
    std::vector<Child> children_; // by control
    Window window_; // from WM_NCCREATE until the host or the system destroys it
    std::vector<std::unique_ptr<TickTimer>> timers_; // by control; made when first started
    std::vector<HANDLE> waits_; // the running timers' handles that the loop waits for
    std::vector<std::size_t> waitIndices_; // and their controls
    bool postingTicks_ = false;
    static inline WNDPROC editProc_ = nullptr; // the system's, for every text box
    static inline WNDPROC buttonProc_ = nullptr; // and for every button
    desktop::Host host_; // last: it is made from this desktop and goes first
};

} // namespace velmora::toolkit::win32
