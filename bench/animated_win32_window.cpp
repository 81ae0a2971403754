// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The reference for Velmora's CPU over a run on Windows: the plain Win32 window of
// bare_win32_window.cpp, written without the toolkit, with the same content, and the same circle
// moved, resized and recoloured by a 100 ms window timer for 501 ticks: each tick invalidates the
// area the circle leaves and the area it takes, and WM_PAINT paints only that, with GDI, in a
// back buffer made once, put on the screen with one BitBlt.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// WinMain builds the window, its children and the back buffer, then runs the message loop; after
// that windowProc does the work, sharing state through the globals here. A click on the button
// resets the circle and starts the timer, and each tick goes to step, which changes the circle's
// state and invalidates a rectangle but draws nothing. Drawing waits for WM_PAINT, when paint
// reads that state. The buffer and brushes must therefore exist before the window is first
// painted.
constexpr COLORREF background = RGB(128, 128, 255);
constexpr COLORREF titleColour = RGB(255, 192, 128);
constexpr UINT_PTR tickTimer = 1;
HBRUSH titleBrush = nullptr;
HBRUSH backgroundBrush = nullptr;
HWND title = nullptr;
HWND start = nullptr;
HDC buffer = nullptr; // the client area, kept for the run

// Size and place are worked out from tick at each call and nothing is cached, so a caller that
// needs the old area must take bounds() before it changes tick or shown.
struct Circle {
    int tick = 0;
    bool shown = false;
    COLORREF colour = RGB(0, 0, 255);

    // In twips, as the window is laid out: 15 to a pixel.
    double width() const { return tick <= 250 ? 615 + 3 * tick : 2115 - 3 * tick; }
    // 615 twips at tick 0 make 41 pixels, 1365 at tick 250 make 91, and tick 500 is back at 41.
    double diameter() const { return width() / 15; }
    // The left edge advances 13 twips a tick, and half the width leads to the centre: 307.5 / 15 =
    // 20.5 at tick 0, 6807.5 / 15 = about 453.8 at tick 500, when the disc reaches past the
    // 461-pixel client area.
    double centreX() const { return (13 * tick + width() / 2) / 15; }
    static constexpr double centreY = 76.5;
    RECT bounds() const
    {
        // UnionRect ignores an empty rectangle, so showing or hiding the circle invalidates just
        // the one place it has.
        if (!shown)
            return {};
        // The spare pixel and the outward rounding keep the outline inside: at tick 0 the reach is
        // 21.5, which gives left -1, top 55, right 42, bottom 98.
        const double reach = diameter() / 2 + 1;
        return { LONG(std::floor(centreX() - reach)), LONG(std::floor(centreY - reach)),
            LONG(std::ceil(centreX() + reach)), LONG(std::ceil(centreY + reach)) };
    }
} circle;

void invalidateAround(HWND window, const RECT& was)
{
    RECT area;
    const RECT now = circle.bounds();
    UnionRect(&area, &was, &now);
    // Windows adds up invalidated areas until the next WM_PAINT, so a delayed paint still covers
    // the places left in between.
    InvalidateRect(window, &area, FALSE);
}

void step(HWND window)
{
    const RECT was = circle.bounds();
    ++circle.tick;
    // Tick 501 ends the run: with shown false, only the last place is invalidated, and paint fills
    // it with background.
    if (circle.tick > 500) {
        KillTimer(window, tickTimer);
        circle.shown = false;
        circle.colour = RGB(0, 0, 255);
    } else {
        const int blue = std::max(0, 255 - circle.tick);
        const int red = std::clamp(circle.tick - 250, 20, 255);
        // Green mirrors blue while blue lasts, then mirrors red: tick 100 gives (20, 100, 155),
        // tick 255 (20, 235, 0), tick 500 (250, 5, 0).
        circle.colour = RGB(red, blue > 0 ? 255 - blue : 255 - red, blue);
    }
    invalidateAround(window, was);
}

void paint(HWND window)
{
    PAINTSTRUCT paintStruct;
    // BeginPaint also validates the update region; without it WM_PAINT would keep coming.
    const HDC dc = BeginPaint(window, &paintStruct);
    const RECT& area = paintStruct.rcPaint;
    FillRect(buffer, &area, backgroundBrush);
    if (circle.shown) {
        // The outline's pixel inside the disc's edge, as GDI draws a one-pixel pen.
        const double r = circle.diameter() / 2;
        SetDCBrushColor(buffer, circle.colour);
        Ellipse(buffer, int(std::lround(circle.centreX() - r)), int(std::lround(circle.centreY - r)),
            int(std::lround(circle.centreX() + r)), int(std::lround(circle.centreY + r)));
    }
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, buffer, area.left, area.top,
        SRCCOPY);
    EndPaint(window, &paintStruct);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, since paint covers it from the buffer; a separate
        // erase on the screen would flicker.
        return 1;
    case WM_TIMER:
        if (wParam == tickTimer)
            step(window);
        return 0;
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == start && HIWORD(wParam) == BN_CLICKED) {
            // Taken before the reset, so that a click in mid-run also clears the circle from where
            // it stood.
            const RECT was = circle.bounds();
            circle.tick = 0;
            circle.shown = true;
            // The same window and timer id replace a running timer, so repeated clicks never add a
            // second one.
            SetTimer(window, tickTimer, 100, nullptr);
            invalidateAround(window, was);
        }
        return 0;
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == title) {
            SetBkColor(reinterpret_cast<HDC>(wParam), titleColour);
            return reinterpret_cast<LRESULT>(titleBrush);
        }
        // The read-only text box keeps the window colours.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

std::wstring explanation(HINSTANCE instance)
{
    const HRSRC found = FindResourceW(instance, L"EXPLANATION.TXT", MAKEINTRESOURCEW(10));
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(instance, found)));
    const int size = int(SizeofResource(instance, found));
    // The first call only measures. The length is passed explicitly, so no terminator is counted
    // in the text.
    std::wstring text(std::size_t(MultiByteToWideChar(1251, 0, bytes, size, nullptr, 0)), L'\0');
    MultiByteToWideChar(1251, 0, bytes, size, text.data(), int(text.size()));
    return text;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSEXW form { .cbSize = sizeof(WNDCLASSEXW) };
    form.lpfnWndProc = windowProc;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    // With no class brush the system has nothing to erase with; paint fills the background.
    form.hbrBackground = nullptr;
    backgroundBrush = CreateSolidBrush(background);
    form.hIcon = static_cast<HICON>(LoadImageW(instance, L"VELMORA.ICO", IMAGE_ICON, 32, 32, 0));
    form.lpszClassName = L"AnimatedForm";
    RegisterClassExW(&form);
    titleBrush = CreateSolidBrush(titleColour);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT frame { 0, 0, 461, 389 };
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT work {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const HWND window = CreateWindowExW(0, L"AnimatedForm", L"www.velmora.example  Физика и астрономия", style,
        work.left + (work.right - work.left - width) / 2, work.top + (work.bottom - work.top - height) / 2, width,
        height, nullptr, nullptr, instance, nullptr);
    const HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN, L"Times New Roman");

    const HWND arrow = CreateWindowExW(
        0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, 224, 144, 47, 56, window, nullptr, instance, nullptr);
    SendMessageW(arrow, STM_SETIMAGE, IMAGE_BITMAP,
        reinterpret_cast<LPARAM>(LoadImageW(instance, L"OBSERVER-ARROW.JPG", IMAGE_BITMAP, 0, 0, 0)));
    start = CreateWindowExW(0, L"BUTTON", L"Старт", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
        8, 81, 25, window, nullptr, instance, nullptr);
    const std::wstring text = explanation(instance);
    const HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", text.c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 8, 200, 441,
        185, window, nullptr, instance, nullptr);
    title = CreateWindowExW(
        0, L"STATIC", L"Velmora", WS_CHILD | WS_VISIBLE | SS_CENTER, 128, 0, 225, 25, window, nullptr, instance, nullptr);
    for (const HWND child : { start, edit, title })
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    // The back buffer for the run, as big as the client area, with the pen and brush it draws with.
    const HDC screen = GetDC(window);
    buffer = CreateCompatibleDC(screen);
    // The bitmap is made from the window's DC, because a new memory DC holds a monochrome bitmap
    // and would yield another.
    SelectObject(buffer, CreateCompatibleBitmap(screen, 461, 389));
    ReleaseDC(window, screen);
    SelectObject(buffer, GetStockObject(BLACK_PEN));
    // This stock brush takes its colour from SetDCBrushColor, so paint needs no new brush for each
    // colour.
    SelectObject(buffer, GetStockObject(DC_BRUSH));

    ShowWindow(window, SW_SHOW);
    // Sends WM_PAINT at once, so the buffer has to be complete by here.
    UpdateWindow(window);
    SetFocus(edit);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
