// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Accessible.h"
#include "Content.h"
#include "TickTimer.h"

#include <desktop/CircleRaster.h>
#include <desktop/Delivery.h>
#include <core/FormRuntime.h>
#include <desktop/FormSurface.h>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace velmora::toolkit::win32 {

/** The exit status of a program that an untrapped run-time error ended. */
inline constexpr int runtimeErrorExitCode = desktop::runtimeErrorExitCode;

/**
 * The window object on the Windows desktop: builds its child windows from the window
 * description, delivers their events to the program, and after every handler brings them up to
 * the records, repainting only what changed. Shapes and labels are drawn, double-buffered, on
 * the window's own surface, which the child windows clip.
 */
class FormWindow final {
public:
    explicit FormWindow(ProgramDescription program);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    FormRuntime& runtime() noexcept { return runtime_; }
    HWND handle() const noexcept { return window_; }

    /** Raises the load event; once, before the window is first shown. */
    void load();
    /** Shows the window's frame centred on the work area, the focus on the first in tab order. */
    void showCentred();

    void fireClick(std::string_view control, std::int16_t element);
    void fireTimer(std::string_view timer);

    /** Keyboard navigation and the Enter key, before the message reaches a control. */
    bool preTranslate(const MSG& message);

    /** The window of a windowed control, or nullptr; for tests. */
    HWND child(std::string_view name, std::optional<std::int16_t> element = {}) const;
    bool timerRunning(std::string_view name) const;

    /** Set once the program is to end; the exit status. */
    int exitCode() const noexcept { return exitCode_; }

private:
    struct Child {
        HWND handle = nullptr;
        std::wstring caption;
        Picture picture;
        COLORREF background = 0;
    };

    static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK pictureProc(HWND, UINT, WPARAM, LPARAM);
    /** The system's button and edit, answering a screen reader with the description's words. */
    static LRESULT CALLBACK systemControlProc(HWND, UINT, WPARAM, LPARAM);
    /** What a screen reader is told of a child window beyond the system's own, and of the surface. */
    AccessibleAnswers childAnswers(HWND child, std::optional<long> role) const;
    AccessibleAnswers surfaceAnswers() const;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void build();
    void createChild(std::size_t index);
    void applyScale(UINT dpi);
    void placeChildren();
    void bringUpToRecords();
    void paint(HDC target, const RECT& area);
    void drawButton(const DRAWITEMSTRUCT& item);
    void moveFocus(bool forward);
    void report(const RuntimeError& error);
    void stopTimers();
    void end(int code);

    FormRuntime runtime_;
    desktop::Delivery delivery_;
    desktop::ShownRecords shown_;
    desktop::Layers layers_;
    std::vector<Child> children_; // by record
    std::vector<std::unique_ptr<TickTimer>> timers_; // by record; empty where none
    desktop::CircleRaster raster_;
    HWND window_ = nullptr;
    HWND lastFocus_ = nullptr;
    HFONT font_ = nullptr;
    HBRUSH background_ = nullptr;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    HDC buffer_ = nullptr; // the surface's back buffer, as big as the client area
    HBITMAP bufferBitmap_ = nullptr;
    std::uint32_t* bufferPixels_ = nullptr;
    SIZE bufferSize_ {};
    SIZE frameSize_ {}; // the outer frame around the client area at the current dpi
    double scale_ = 1.0;
    UINT dpi_ = 96;
    int exitCode_ = -1;
    static inline WNDPROC editProc_ = nullptr; // the system's, for every text box
    static inline WNDPROC buttonProc_ = nullptr; // and for every button
};

} // namespace velmora::toolkit::win32
