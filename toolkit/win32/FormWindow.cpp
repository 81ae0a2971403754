// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormWindow.h"

#include "Accessible.h"
#include "Application.h"

#include <desktop/Pixels.h>
#include <desktop/Placement.h>

#include <oleacc.h>

#include <algorithm>
#include <cmath>

namespace velmora::toolkit::win32 {

namespace {

constexpr wchar_t windowClass[] = L"VelmoraForm";
constexpr wchar_t pictureClass[] = L"VelmoraPicture";
// A timer's due time, posted to the window with the timer's index as wParam.
constexpr UINT tickMessage = WM_APP + 1;

template <typename Function> Function systemFunction(const wchar_t* module, const char* name)
{
    const HMODULE loaded = GetModuleHandleW(module);
    return loaded ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(loaded, name))) : nullptr;
}

// The window's own from Windows 10 1607; its monitor's from 8.1 (shcore, which 7 lacks); the
// system's before that.
UINT dpiOf(HWND window)
{
    using GetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto forWindow = systemFunction<GetDpiForWindow>(L"user32.dll", "GetDpiForWindow");
    if (forWindow) {
        if (const UINT dpi = forWindow(window))
            return dpi;
    }
    using GetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto forMonitor = [] {
        const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return shcore ? reinterpret_cast<GetDpiForMonitor>(
                   reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    if (forMonitor) {
        constexpr int effectiveDpi = 0; // MDT_EFFECTIVE_DPI
        UINT x = 0, y = 0;
        if (SUCCEEDED(forMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), effectiveDpi, &x, &y)) && y)
            return y;
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? UINT(dpi) : 96;
}

RECT frameAround(int clientWidth, int clientHeight, DWORD style, UINT dpi)
{
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = systemFunction<AdjustForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
    RECT frame { 0, 0, clientWidth, clientHeight };
    if (adjustForDpi)
        adjustForDpi(&frame, style, FALSE, 0, dpi);
    else
        AdjustWindowRectEx(&frame, style, FALSE, 0);
    return frame;
}

RECT toRect(const desktop::PixelRect& area)
{
    return { area.left, area.top, area.left + area.width, area.top + area.height };
}

desktop::PixelRect workAreaOfPrimaryMonitor()
{
    MONITORINFO info { .cbSize = sizeof(MONITORINFO) };
    const HMONITOR monitor = MonitorFromPoint(POINT { 0, 0 }, MONITOR_DEFAULTTOPRIMARY);
    RECT area {};
    if (monitor && GetMonitorInfoW(monitor, &info))
        area = info.rcWork;
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return { area.left, area.top, area.right - area.left, area.bottom - area.top };
}

void fillRect(HDC dc, const RECT& area, COLORREF colour)
{
    SetDCBrushColor(dc, colour);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

FormWindow* ownerOf(HWND window)
{
    return reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void registerClasses()
{
    static const bool registered = [] {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW form { .cbSize = sizeof(WNDCLASSEXW) };
        form.lpfnWndProc = DefWindowProcW;
        form.hInstance = instance;
        form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        form.lpszClassName = windowClass;
        RegisterClassExW(&form);
        WNDCLASSEXW picture = form;
        picture.lpszClassName = pictureClass;
        RegisterClassExW(&picture);
        return true;
    }();
    (void)registered;
}

} // namespace

FormWindow::FormWindow(ProgramDescription program)
    : runtime_(std::move(program))
    , delivery_(runtime_, { [this] { bringUpToRecords(); }, [this](const RuntimeError& error) { report(error); } })
    , shown_(runtime_.form().records())
    , layers_(desktop::layersOf(runtime_.program().window))
{
    build();
}

FormWindow::~FormWindow()
{
    stopTimers();
    if (window_ && IsWindow(window_)) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (buffer_)
        DeleteDC(buffer_);
    if (bufferBitmap_)
        DeleteObject(bufferBitmap_);
    for (HGDIOBJ object : { static_cast<HGDIOBJ>(font_), static_cast<HGDIOBJ>(background_) }) {
        if (object)
            DeleteObject(object);
    }
    for (HICON icon : { bigIcon_, smallIcon_ }) {
        if (icon)
            DestroyIcon(icon);
    }
}

void FormWindow::build()
{
    registerClasses();
    const WindowDescription& window = runtime_.program().window;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (window.resizable)
        style |= WS_THICKFRAME;
    if (window.minimiseButton)
        style |= WS_MINIMIZEBOX;
    if (window.maximiseButton)
        style |= WS_MAXIMIZEBOX;
    background_ = CreateSolidBrush(window.backColour);
    // Made on the primary monitor, where it will show, so that it opens at that monitor's dpi.
    const desktop::PixelRect work = workAreaOfPrimaryMonitor();
    const std::wstring caption = widen(window.caption);
    window_ = CreateWindowExW(
        0, windowClass, caption.c_str(), style, work.left, work.top, 100, 100, nullptr, nullptr, instance, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormWindow::windowProc));

    bigIcon_ = loadIcon(window.icon, GetSystemMetrics(SM_CXICON));
    smallIcon_ = loadIcon(window.icon, GetSystemMetrics(SM_CXSMICON));
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    // The system menu offers only what the frame allows.
    if (const HMENU menu = GetSystemMenu(window_, FALSE)) {
        if (!window.resizable)
            DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
        if (!window.minimiseButton)
            DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
        if (!window.maximiseButton)
            DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
        if (!window.minimiseButton && !window.maximiseButton)
            DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    }

    children_.resize(window.controls.size());
    timers_.resize(window.controls.size());
    for (std::size_t i = 0; i < window.controls.size(); ++i) {
        const ControlDescription& control = window.controls[i];
        if (control.kind == ControlKind::Timer) {
            timers_[i] = std::make_unique<TickTimer>(control.intervalMs, window_, tickMessage, i);
            if (control.enabled)
                timers_[i]->start();
        } else if (isWindowed(control.kind)) {
            createChild(i);
        }
    }
    // Each one goes to the bottom, so the first described ends up in front.
    for (const std::size_t i : layers_.windowedFrontToBack)
        SetWindowPos(children_[i].handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    applyScale(dpiOf(window_));
}

void FormWindow::createChild(std::size_t index)
{
    const ControlDescription& control = runtime_.program().window.controls[index];
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const DWORD visible = control.visible ? WS_VISIBLE : 0;
    const auto id = reinterpret_cast<HMENU>(index + 1);
    Child& child = children_[index];
    child.caption = widen(control.caption);
    switch (control.kind) {
    case ControlKind::PictureBox:
        child.picture = pictureResource(control.content);
        child.background = control.backColour.value_or(0xFFFFFF);
        child.handle = CreateWindowExW(
            0, pictureClass, L"", WS_CHILD | WS_TABSTOP | visible, 0, 0, 0, 0, window_, id, instance, nullptr);
        SetWindowLongPtrW(child.handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(child.handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormWindow::pictureProc));
        break;
    case ControlKind::PushButton:
        // Drawn by us when it has a face colour of its own; an owner-drawn button is never default.
        child.background = control.backColour.value_or(GetSysColor(COLOR_BTNFACE));
        child.handle = CreateWindowExW(0, L"BUTTON", child.caption.c_str(),
            WS_CHILD | WS_TABSTOP | visible | (control.backColour ? BS_OWNERDRAW : BS_PUSHBUTTON), 0, 0, 0, 0, window_,
            id, instance, nullptr);
        // The system's button, but for what a screen reader is told of it: a button drawn by
        // the program is still a push button.
        SetWindowLongPtrW(child.handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        buttonProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(child.handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormWindow::systemControlProc)));
        break;
    case ControlKind::TextBox: {
        const std::wstring text = decodeText(contentBytes(control.content), control.contentEncoding);
        // No horizontal scroll bar and no automatic horizontal scrolling: lines wrap at blanks.
        child.handle = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", text.c_str(),
            WS_CHILD | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_LEFT | visible, 0, 0,
            0, 0, window_, id, instance, nullptr);
        // The system's edit, but for the name and description that a screen reader reads.
        SetWindowLongPtrW(child.handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        editProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(child.handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormWindow::systemControlProc)));
        break;
    }
    case ControlKind::Timer:
    case ControlKind::Shape:
    case ControlKind::Label:
        break;
    }
}

void FormWindow::applyScale(UINT dpi)
{
    dpi_ = dpi;
    scale_ = dpi / 96.0;
    const FontDescription& description = runtime_.program().window.font;
    const HFONT old = font_;
    const std::wstring family = widen(description.family);
    font_ = CreateFontW(-desktop::pointsToPixels(description.points, scale_), 0, 0, 0, description.weight,
        description.italic, description.underline, description.strikeOut, DWORD(description.charset),
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN, family.c_str());
    for (const Child& child : children_) {
        if (child.handle)
            SendMessageW(child.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    if (old)
        DeleteObject(old);
    placeChildren();
    const WindowDescription& window = runtime_.program().window;
    const desktop::PixelRectF client = desktop::toPixels(0, 0, window.clientWidth, window.clientHeight, scale_);
    const int width = int(std::lround(client.width));
    const int height = int(std::lround(client.height));
    const RECT frame = frameAround(width, height, DWORD(GetWindowLongPtrW(window_, GWL_STYLE)), dpi_);
    frameSize_ = { frame.right - frame.left, frame.bottom - frame.top };
    SetWindowPos(window_, nullptr, 0, 0, frameSize_.cx, frameSize_.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the caption bar does not follow the monitor's dpi (per-monitor awareness before
    // Windows 10 1703, Wine), the frame worked out for that dpi is off: the client area decides.
    RECT actual {};
    GetClientRect(window_, &actual);
    if (actual.right != width || actual.bottom != height) {
        frameSize_.cx += width - actual.right;
        frameSize_.cy += height - actual.bottom;
        SetWindowPos(window_, nullptr, 0, 0, frameSize_.cx, frameSize_.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(window_, nullptr, FALSE);
}

void FormWindow::placeChildren()
{
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (!children_[i].handle)
            continue;
        const desktop::PixelRect area = desktop::toPixelRect(shown_[i], scale_);
        SetWindowPos(
            children_[i].handle, nullptr, area.left, area.top, area.width, area.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void FormWindow::load()
{
    delivery_.load();
}

void FormWindow::showCentred()
{
    RECT frame {};
    GetWindowRect(window_, &frame);
    const desktop::PixelPoint origin
        = desktop::centredFrameOrigin(frame.right - frame.left, frame.bottom - frame.top, workAreaOfPrimaryMonitor());
    SetWindowPos(window_, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window_, SW_SHOW);
    UpdateWindow(window_);
    if (!layers_.tabOrder.empty())
        SetFocus(children_[layers_.tabOrder.front()].handle);
}

void FormWindow::fireClick(std::string_view control, std::int16_t element)
{
    delivery_.click(control, element);
}

void FormWindow::fireTimer(std::string_view timer)
{
    delivery_.tick(timer);
}

void FormWindow::bringUpToRecords()
{
    const auto records = runtime_.form().records();
    const desktop::Changes& changes = shown_.update(records, scale_);
    for (const desktop::Change& change : changes.controls) {
        const ControlRecord& now = records[change.index];
        if (const HWND child = children_[change.index].handle) {
            if (change.geometry) {
                const desktop::PixelRect area = desktop::toPixelRect(now, scale_);
                SetWindowPos(
                    child, nullptr, area.left, area.top, area.width, area.height, SWP_NOZORDER | SWP_NOACTIVATE);
            }
            if (change.visibility)
                ShowWindow(child, now.visible ? SW_SHOWNA : SW_HIDE);
        } else if (TickTimer* timer = timers_[change.index].get()) {
            if (now.enabled)
                timer->start();
            else
                timer->stop();
        }
    }
    const desktop::PixelRect repaint = desktop::alignedRect(changes.repaint);
    if (repaint.width > 0 && repaint.height > 0) {
        const RECT area = toRect(repaint);
        InvalidateRect(window_, &area, FALSE);
    }
}

bool FormWindow::preTranslate(const MSG& message)
{
    if (message.message != WM_KEYDOWN || !(message.hwnd == window_ || IsChild(window_, message.hwnd)))
        return false;
    if (message.wParam == VK_TAB) {
        moveFocus((GetKeyState(VK_SHIFT) & 0x8000) == 0);
        return true;
    }
    if (message.wParam == VK_RETURN) {
        const HWND focus = GetFocus();
        const auto& controls = runtime_.program().window.controls;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (children_[i].handle == focus && controls[i].kind == ControlKind::PushButton) {
                fireClick(controls[i].name, controls[i].element.value_or(0));
                return true;
            }
        }
    }
    return false;
}

void FormWindow::moveFocus(bool forward)
{
    const HWND focus = GetFocus();
    std::optional<std::size_t> from;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].handle && children_[i].handle == focus)
            from = i;
    }
    const auto next = desktop::nextInTabOrder(layers_, from, forward,
        [this](std::size_t i) { return IsWindowVisible(children_[i].handle) && IsWindowEnabled(children_[i].handle); });
    if (next)
        SetFocus(children_[*next].handle);
}

LRESULT CALLBACK FormWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (FormWindow* owner = ownerOf(window))
        return owner->onMessage(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT FormWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paintStruct;
        const HDC dc = BeginPaint(window_, &paintStruct);
        paint(dc, paintStruct.rcPaint);
        EndPaint(window_, &paintStruct);
        return 0;
    }
    case WM_ERASEBKGND:
        // The surface is painted whole from the records, so nothing need be cleared under it.
        return 1;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == BN_DOUBLECLICKED) {
            const std::size_t index = LOWORD(wParam) - 1;
            const auto& controls = runtime_.program().window.controls;
            if (index < controls.size() && controls[index].kind == ControlKind::PushButton)
                fireClick(controls[index].name, controls[index].element.value_or(0));
            return 0;
        }
        break;
    case WM_DRAWITEM:
        drawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        // A read-only edit would take the dialog colour; the text box keeps the window colours.
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_DPICHANGED: {
        applyScale(HIWORD(wParam));
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(
            window_, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (const HWND focus = GetFocus(); focus && IsChild(window_, focus))
                lastFocus_ = focus;
            return 0;
        }
        [[fallthrough]];
    case WM_SETFOCUS:
        // The focus goes back to where it was in the window, never to the frame itself.
        if (GetFocus() == window_ || GetFocus() == nullptr) {
            if (lastFocus_ && IsWindowVisible(lastFocus_))
                SetFocus(lastFocus_);
            else if (!layers_.tabOrder.empty())
                SetFocus(children_[layers_.tabOrder.front()].handle);
        }
        return 0;
    case WM_GETMINMAXINFO: {
        // The client area keeps its size in twips even where the screen is smaller than the frame.
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMaxTrackSize.x = std::max(limits->ptMaxTrackSize.x, frameSize_.cx);
        limits->ptMaxTrackSize.y = std::max(limits->ptMaxTrackSize.y, frameSize_.cy);
        return 0;
    }
    case tickMessage:
        if (wParam < timers_.size() && timers_[wParam] && timers_[wParam]->takeDue())
            fireTimer(runtime_.program().window.controls[wParam].name);
        return 0;
    case WM_GETOBJECT:
        if (const LRESULT object = answerGetObject(window_, wParam, lParam, surfaceAnswers()))
            return object;
        break;
    case WM_CLOSE:
        // The program ends with its window: no tick may follow, whatever is still due.
        stopTimers();
        DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        stopTimers();
        end(0);
        PostQuitMessage(exitCode_);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void FormWindow::paint(HDC target, const RECT& area)
{
    RECT client {};
    GetClientRect(window_, &client);
    if (!buffer_ || bufferSize_.cx != client.right || bufferSize_.cy != client.bottom) {
        if (buffer_)
            DeleteDC(buffer_);
        if (bufferBitmap_)
            DeleteObject(bufferBitmap_);
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = std::max(1L, client.right);
        info.bmiHeader.biHeight = -std::max(1L, client.bottom); // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bufferBitmap_ = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bufferPixels_ = static_cast<std::uint32_t*>(bits);
        buffer_ = CreateCompatibleDC(target);
        SelectObject(buffer_, bufferBitmap_);
        bufferSize_ = { info.bmiHeader.biWidth, -info.bmiHeader.biHeight };
    }
    FillRect(buffer_, &area, background_);
    const auto& controls = runtime_.program().window.controls;
    for (const std::size_t i : layers_.drawnBackToFront) {
        const ControlRecord& record = shown_[i];
        const RECT bounds = toRect(desktop::alignedRect(desktop::drawnBounds(record, scale_)));
        RECT overlap;
        if (!record.visible || !IntersectRect(&overlap, &bounds, &area))
            continue;
        if (record.kind == ControlKind::Shape) {
            const desktop::PixelCircle shape = desktop::shapeCircle(record, scale_);
            if (shape.diameter <= 0)
                continue;
            GdiFlush();
            const desktop::ArgbImage& circle = raster_.render(
                shape.centreX, shape.centreY, shape.diameter, scale_, record.fillColour, GetSysColor(COLOR_WINDOWTEXT));
            desktop::blendOnto(circle, bufferPixels_, bufferSize_.cx, bufferSize_.cy, bufferSize_.cx);
            continue;
        }
        const ControlDescription& control = controls[i];
        RECT box = toRect(desktop::toPixelRect(record, scale_));
        if (control.backColour)
            fillRect(buffer_, box, *control.backColour);
        if (control.caption.empty())
            continue;
        const std::wstring caption = widen(control.caption);
        const HGDIOBJ old = SelectObject(buffer_, font_);
        SetBkMode(buffer_, TRANSPARENT);
        SetTextColor(buffer_, GetSysColor(COLOR_BTNTEXT));
        DrawTextW(buffer_, caption.c_str(), int(caption.size()), &box, DT_CENTER | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(buffer_, old);
    }
    GdiFlush();
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, buffer_, area.left, area.top,
        SRCCOPY);
}

void FormWindow::drawButton(const DRAWITEMSTRUCT& item)
{
    const std::size_t index = item.CtlID - 1;
    if (index >= children_.size())
        return;
    const Child& child = children_[index];
    const HDC dc = item.hDC;
    RECT face = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    fillRect(dc, face, child.background);
    DrawEdge(dc, &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // A pressed face moves its caption one pixel down and right, as the bevel suggests.
    RECT text = face;
    InflateRect(&text, -2, -2);
    if (pressed)
        OffsetRect(&text, 1, 1);
    const HGDIOBJ old = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor((item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextW(dc, child.caption.c_str(), int(child.caption.size()), &text,
        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        const int inset = int(std::lround(4 * scale_));
        RECT focus = face;
        InflateRect(&focus, -inset, -inset);
        DrawFocusRect(dc, &focus);
    }
}

LRESULT CALLBACK FormWindow::pictureProc(HWND picture, UINT message, WPARAM wParam, LPARAM lParam)
{
    FormWindow* owner = ownerOf(picture);
    if (!owner)
        return DefWindowProcW(picture, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        const Child* child = nullptr;
        for (const Child& each : owner->children_) {
            if (each.handle == picture)
                child = &each;
        }
        PAINTSTRUCT paintStruct;
        const HDC dc = BeginPaint(picture, &paintStruct);
        RECT client {};
        GetClientRect(picture, &client);
        fillRect(dc, client, child ? child->background : 0xFFFFFF);
        if (child && child->picture.width > 0) {
            const Picture& image = child->picture;
            // The picture's pixels are 96-dpi pixels. Whole scale factors double them exactly;
            // others need smoothing to stay even.
            const double scale = owner->scale_;
            const bool whole = scale == std::round(scale);
            SetStretchBltMode(dc, whole ? COLORONCOLOR : HALFTONE);
            SetBrushOrgEx(dc, 0, 0, nullptr);
            StretchDIBits(dc, 0, 0, int(std::lround(image.width * scale)), int(std::lround(image.height * scale)), 0, 0,
                image.width, image.height, image.bits, image.info, DIB_RGB_COLORS, SRCCOPY);
        }
        if (GetFocus() == picture)
            DrawFocusRect(dc, &client);
        EndPaint(picture, &paintStruct);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(picture, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(picture);
        return 0;
    case WM_GETOBJECT:
        if (const LRESULT object
            = answerGetObject(picture, wParam, lParam, owner->childAnswers(picture, ROLE_SYSTEM_GRAPHIC)))
            return object;
        return DefWindowProcW(picture, message, wParam, lParam);
    default:
        return DefWindowProcW(picture, message, wParam, lParam);
    }
}

LRESULT CALLBACK FormWindow::systemControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    wchar_t kind[8] {};
    GetClassNameW(control, kind, 8);
    const bool button = lstrcmpiW(kind, L"Button") == 0;
    if (message == WM_GETOBJECT) {
        if (FormWindow* owner = ownerOf(control)) {
            const std::optional<long> role = button ? std::optional<long>(ROLE_SYSTEM_PUSHBUTTON) : std::nullopt;
            if (const LRESULT object = answerGetObject(control, wParam, lParam, owner->childAnswers(control, role)))
                return object;
        }
    }
    return CallWindowProcW(button ? buttonProc_ : editProc_, control, message, wParam, lParam);
}

AccessibleAnswers FormWindow::childAnswers(HWND handle, std::optional<long> role) const
{
    AccessibleAnswers answers;
    const auto& controls = runtime_.program().window.controls;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].handle != handle)
            continue;
        if (!controls[i].accessibleName.empty())
            answers.name = widen(controls[i].accessibleName);
        if (!controls[i].accessibleDescription.empty())
            answers.description = widen(controls[i].accessibleDescription);
        answers.role = role;
    }
    return answers;
}

AccessibleAnswers FormWindow::surfaceAnswers() const
{
    AccessibleAnswers answers;
    const WindowDescription& window = runtime_.program().window;
    if (!window.accessibleDescription.empty())
        answers.description = widen(window.accessibleDescription);
    // The labels drawn on the surface, as they stand now, in the order of the description.
    answers.items = [this] {
        std::vector<AccessibleItem> items;
        const auto& controls = runtime_.program().window.controls;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].kind != ControlKind::Label)
                continue;
            const ControlDescription& control = controls[i];
            items.push_back({ widen(control.accessibleName.empty() ? control.caption : control.accessibleName),
                widen(control.accessibleDescription), ROLE_SYSTEM_STATICTEXT,
                toRect(desktop::toPixelRect(shown_[i], scale_)), shown_[i].visible });
        }
        return items;
    };
    return answers;
}

HWND FormWindow::child(std::string_view name, std::optional<std::int16_t> element) const
{
    const auto records = runtime_.form().records();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].name == name && records[i].element == element)
            return children_[i].handle;
    }
    return nullptr;
}

bool FormWindow::timerRunning(std::string_view name) const
{
    const auto records = runtime_.form().records();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].name == name && timers_[i])
            return timers_[i]->active();
    }
    return false;
}

void FormWindow::stopTimers()
{
    for (const auto& timer : timers_) {
        if (timer)
            timer->stop();
    }
}

void FormWindow::end(int code)
{
    if (exitCode_ < 0)
        exitCode_ = code;
}

void FormWindow::report(const RuntimeError& error)
{
    stopTimers();
    end(runtimeErrorExitCode);
    writeErrorLine(desktop::errorLine(error));
    const std::wstring text = widen(desktop::errorBoxText(error));
    const std::wstring caption = widen(runtime_.program().window.caption);
    MessageBoxW(IsWindowVisible(window_) ? window_ : nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
    if (IsWindowVisible(window_))
        DestroyWindow(window_);
}

} // namespace velmora::toolkit::win32
