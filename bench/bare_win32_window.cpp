// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for the Windows program's start-up: a plain Win32 window, written without the
// toolkit, with the same content as Velmora's first frame: the caption, the icon, the background,
// the Start button, the text box with the explanatory text, the arrow picture and the title label,
// in the same places, with the same font, manifest and resources.
#include <windows.h>

#include <string>

namespace {

// WinMain registers the class, creates the window and its children, shows them and pumps messages
// until WM_DESTROY posts the quit. There is no painting code: the class brush fills the client
// area and the controls draw themselves, asking windowProc for colours through WM_CTLCOLORSTATIC.
// The title's handle and brush are globals because windowProc needs them to answer.
constexpr COLORREF background = RGB(128, 128, 255);
constexpr COLORREF titleColour = RGB(255, 192, 128);
HBRUSH titleBrush = nullptr;
HWND title = nullptr;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lParam) == title) {
            // The background colour goes behind the letters and the returned brush fills the rest
            // of the label, so both must match. The brush has to live as long as the label may
            // repaint.
            SetBkColor(reinterpret_cast<HDC>(wParam), titleColour);
            return reinterpret_cast<LRESULT>(titleBrush);
        }
        // The read-only text box keeps the window colours.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        // A system brush, which belongs to Windows and must not be deleted.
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
    // The pointer leads into the loaded module's own data, so there is nothing to free.
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(instance, found)));
    const int size = int(SizeofResource(instance, found));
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
    // DefWindowProcW erases the client area with this brush.
    form.hbrBackground = CreateSolidBrush(background);
    form.hIcon = static_cast<HICON>(LoadImageW(instance, L"VELMORA.ICO", IMAGE_ICON, 32, 32, 0));
    form.lpszClassName = L"BareForm";
    RegisterClassExW(&form);
    titleBrush = CreateSolidBrush(titleColour);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    RECT frame { 0, 0, 461, 389 };
    // Grows the 461 by 389 client area to the outer size for this style. The left and top become
    // negative, hence the subtractions below; the window must be created with the same style.
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT work {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const HWND window = CreateWindowExW(0, L"BareForm", L"www.velmora.example  Физика и астрономия", style,
        work.left + (work.right - work.left - width) / 2, work.top + (work.bottom - work.top - height) / 2, width,
        height, nullptr, nullptr, instance, nullptr);
    // A negative height asks for a character height of 16 pixels, without the internal leading a
    // positive one would include.
    const HFONT font = CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN, L"Times New Roman");

    const HWND arrow = CreateWindowExW(
        0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, 224, 144, 47, 56, window, nullptr, instance, nullptr);
    SendMessageW(arrow, STM_SETIMAGE, IMAGE_BITMAP,
        reinterpret_cast<LPARAM>(LoadImageW(instance, L"OBSERVER-ARROW.JPG", IMAGE_BITMAP, 0, 0, 0)));
    const HWND start = CreateWindowExW(0, L"BUTTON", L"Старт", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
        8, 81, 25, window, nullptr, instance, nullptr);
    const std::wstring text = explanation(instance);
    const HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", text.c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 8, 200, 441,
        185, window, nullptr, instance, nullptr);
    title = CreateWindowExW(
        0, L"STATIC", L"Velmora", WS_CHILD | WS_VISIBLE | SS_CENTER, 128, 0, 225, 25, window, nullptr, instance, nullptr);
    // Controls start with the system font. They use this handle without owning it, so it must
    // outlast them; the arrow shows a bitmap and needs none.
    for (const HWND child : { start, edit, title })
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // Set after showing, because activation gives the focus to the main window by default.
    SetFocus(edit);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Handles Tab between the button and the text box. A message it has processed must not be
        // dispatched again.
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
