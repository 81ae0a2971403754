// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormWindow.h"

#include <desktop/Faces.h>
#include <desktop/StartupFailure.h>

#include <oleacc.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora::toolkit::win32 {

namespace {

// Turns a program description into a live window and relays between the system and the host, which
// does the deciding. The host calls down to create the window, scale it, add children, draw and
// run timers; the system's messages come back through windowProc to onMessage or onPictureMessage
// and go up as paint, click, key and timer calls. A control is known by its index throughout:
// children_ and timers_ are sized to the controls in createWindow, before either can be used, and
// child ids and timer messages carry the same number.
constexpr wchar_t windowClass[] = L"VelmoraForm";
constexpr wchar_t pictureClass[] = L"VelmoraPicture";
// A timer's period, posted to the window with the timer's control index as wParam; a window
// timer that stands in for a waitable one has that index as its id.
constexpr UINT tickMessage = WM_APP + 1;

// The window's own from Windows 10 1607; its monitor's from 8.1 (shcore, which 7 lacks); the
// system's before that.
UINT dpiOf(HWND window)
{
    using GetDpiForWindow = UINT(WINAPI*)(HWND);
    // Looked up once per process and kept, null where the system lacks the function. Calling it
    // through a pointer lets the program start on systems whose user32 has no such export.
    static const auto forWindow = systemFunction<GetDpiForWindow>(L"user32.dll", "GetDpiForWindow");
    if (forWindow) {
        // Zero means that the window's dpi could not be had, so the older ways below are tried
        // instead of giving a scale of zero.
        if (const UINT dpi = forWindow(window))
            return dpi;
    }
    using GetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto forMonitor = systemFunction<GetDpiForMonitor>(L"shcore.dll", "GetDpiForMonitor");
    if (forMonitor) {
        constexpr int effectiveDpi = 0; // MDT_EFFECTIVE_DPI
        UINT x = 0, y = 0;
        if (SUCCEEDED(forMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), effectiveDpi, &x, &y)) && y)
            return y;
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // 96 is scale 1, so a device that reports nothing usable leaves the form unscaled.
    return dpi > 0 ? UINT(dpi) : 96;
}

// The client area sits at the origin, so the frame's left and top come out negative and its size
// is right minus left. With borders of 8 and a top of 31, a client of 300 by 200 gives (-8, -31,
// 308, 208), an outer size of 316 by 239.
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

desktop::Key keyOf(WPARAM virtualKey)
{
    // Both Enter keys are VK_RETURN; the keypad's is told apart only by the extended-key flag.
    static constexpr std::pair<WPARAM, desktop::Key> keys[]
        = { { VK_RETURN, desktop::Key::Enter }, { VK_SPACE, desktop::Key::Space }, { VK_TAB, desktop::Key::Tab } };
    for (const auto& [code, key] : keys) {
        if (code == virtualKey)
            return key;
    }
    // Other is what makes toolkitKey give up, so a key missing from the table goes on to the
    // control untouched.
    return desktop::Key::Other;
}

desktop::PixelRect workAreaOfPrimaryMonitor()
{
    // GetMonitorInfoW fails unless cbSize is filled in first.
    MONITORINFO info { .cbSize = sizeof(MONITORINFO) };
    const HMONITOR monitor = MonitorFromPoint(POINT { 0, 0 }, MONITOR_DEFAULTTOPRIMARY);
    RECT area {};
    if (monitor && GetMonitorInfoW(monitor, &info))
        area = info.rcWork;
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // From edges to position and size: a 1920 by 1080 screen with a 60-pixel bar on its left has
    // edges 60, 0, 1920, 1080 and gives 60, 0, 1860, 1080.
    return { area.left, area.top, area.right - area.left, area.bottom - area.top };
}

// The text box's lines end in CR LF, as the edit control wants them.
std::wstring withCrLf(const std::string& utf8)
{
    std::wstring text;
    for (const wchar_t c : widen(utf8)) {
        // Expects lines that end in LF alone: "a\nb" becomes "a\r\nb", but a CR already there
        // would be doubled.
        if (c == L'\n')
            text += L'\r';
        text += c;
    }
    return text;
}

} // namespace

// The key looked up first counts only once the message is known to be a key press, since wParam
// means something else in other messages. Releases and keys outside the table give nothing.
std::optional<desktop::KeyPress> toolkitKey(const MSG& message, const BYTE (&keyboard)[256])
{
    const desktop::Key key = keyOf(message.wParam);
    if ((message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) || key == desktop::Key::Other)
        return std::nullopt;
    // The high bit says that the key is down. The low bit is the toggle state, as of Caps Lock,
    // and must not be taken for a press.
    const auto down = [&keyboard](int virtualKey) { return (keyboard[virtualKey] & 0x80) != 0; };
    return desktop::KeyPress { .key = key,
        .shift = down(VK_SHIFT),
        .control = down(VK_CONTROL),
        .alt = message.message == WM_SYSKEYDOWN || down(VK_MENU),
        .meta = down(VK_LWIN) || down(VK_RWIN),
        // Bit 30: the key was already down, so this one is the keyboard's repeat.
        .autoRepeat = (message.lParam & (LPARAM(1) << 30)) != 0 };
}

// The host is handed this object as its desktop while the members are being made, but is told to
// build only in the body. By then the members that its calls back into createWindow, applyScale
// and createChild use all exist.
FormWindow::FormWindow(ProgramDescription program)
    : host_(std::move(program), *this)
{
    host_.build();
}

// Gone with its owner, the window ends nothing: it is no longer ours when the system destroys it.
FormWindow::~FormWindow()
{
    // Done here rather than left to the members' own destruction, which would take host_ first.
    // Destroying the window sends messages to onMessage, and those still need a live host.
    window_.reset();
}

// Reads the last error itself, so call it straight after the call that failed, before another one
// can overwrite the code.
void FormWindow::failed(const char* what)
{
    host_.startupFailure(desktop::windowNotMadeText(what, GetLastError()));
}

void FormWindow::createWindow(const WindowDescription& window)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // A class can be registered only once under its name in a process, so the result is kept for
    // later windows. A failure is kept too and is not tried again.
    static const bool registered = [instance] {
        WNDCLASSEXW form { .cbSize = sizeof(WNDCLASSEXW) };
        form.lpfnWndProc = &FormWindow::windowProc<&FormWindow::onMessage>;
        form.hInstance = instance;
        form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        form.lpszClassName = windowClass;
        WNDCLASSEXW picture = form;
        picture.lpfnWndProc = &FormWindow::windowProc<&FormWindow::onPictureMessage>;
        picture.lpszClassName = pictureClass;
        return RegisterClassExW(&form) != 0 && RegisterClassExW(&picture) != 0;
    }();
    if (!registered) {
        failed("RegisterClassExW");
        return;
    }
    // WS_CLIPCHILDREN keeps the copy of the back buffer in WM_PAINT from running over the child
    // windows.
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    if (window.resizable)
        style |= WS_THICKFRAME;
    if (window.minimiseButton)
        style |= WS_MINIMIZEBOX;
    if (window.maximiseButton)
        style |= WS_MAXIMIZEBOX;
    // Made on the primary monitor, where it will show, so that it opens at that monitor's dpi.
    const desktop::PixelRect work = workAreaOfPrimaryMonitor();
    const std::wstring caption = widen(window.caption);
    // The 100 by 100 is a placeholder: the dpi is known only once the window exists, and
    // applyScale gives the real size. Passing this is what lets windowProc find the object, and
    // WM_NCCREATE has filled window_ by the time the call returns.
    if (!CreateWindowExW(
            0, windowClass, caption.c_str(), style, work.left, work.top, 100, 100, nullptr, nullptr, instance, this)) {
        failed("CreateWindowExW");
        return;
    }
    const HWND handle = window_.get();
    dpi_ = dpiOf(handle);
    // 96 dpi is scale 1, so 144 dpi gives 1.5.
    scale_ = dpi_ / 96.0;
    // One slot for each control, even those that get no window or timer, so that a control's index
    // fits both vectors. Their sizes are also the limits that indexOfChild and the timer messages
    // are checked against.
    children_.resize(window.controls.size());
    timers_.resize(window.controls.size());

    bigIcon_.reset(loadIcon(window.icon, GetSystemMetrics(SM_CXICON)));
    smallIcon_.reset(loadIcon(window.icon, GetSystemMetrics(SM_CXSMICON)));
    SendMessageW(handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
    SendMessageW(handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
    // The system menu offers only what the frame allows.
    if (const HMENU menu = GetSystemMenu(handle, FALSE)) {
        if (!window.resizable)
            DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
        if (!window.minimiseButton)
            DeleteMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
        if (!window.maximiseButton)
            DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
        if (!window.minimiseButton && !window.maximiseButton)
            DeleteMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    }
}

// Makes the new font and buffer first, then gives the children the font, and resizes the frame
// last. A failure in either of the first two returns before the children or the frame are touched.
void FormWindow::applyScale(const desktop::ScaledWindow& scaled)
{
    const FontDescription& description = scaled.window.font;
    const std::wstring family = widen(description.family);
    // A negative height asks for the size of the characters themselves; a positive one would count
    // the line's internal leading as well.
    Font font(CreateFontW(-scaled.fontPixels, 0, 0, 0, description.weight, description.italic, description.underline,
        description.strikeOut, DWORD(description.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_ROMAN, family.c_str()));
    if (!font) {
        failed("CreateFontW");
        return;
    }
    if (!buffer_.create(scaled.client.width, scaled.client.height)) {
        failed("CreateDIBSection");
        return;
    }
    for (const Child& child : children_) {
        if (child.handle)
            SendMessageW(child.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    }
    // The old font is let go only here, after each child has been sent the new one, so that no
    // control is left holding a deleted font.
    font_ = std::move(font);
    const RECT frame = frameAround(
        scaled.client.width, scaled.client.height, DWORD(GetWindowLongPtrW(window_.get(), GWL_STYLE)), dpi_);
    // Set before SetWindowPos, because resizing can send WM_GETMINMAXINFO, whose answer is worked
    // out from frameSize_.
    frameSize_ = { frame.right - frame.left, frame.bottom - frame.top };
    SetWindowPos(
        window_.get(), nullptr, 0, 0, frameSize_.cx, frameSize_.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the caption bar does not follow the monitor's dpi (per-monitor awareness before
    // Windows 10 1703, Wine), the frame worked out for that dpi is off: the client area decides.
    RECT actual {};
    GetClientRect(window_.get(), &actual);
    if (actual.right != scaled.client.width || actual.bottom != scaled.client.height) {
        // Corrects by the difference: if 400 was wanted and the client area came out 396 wide, the
        // frame grows by 4.
        frameSize_.cx += scaled.client.width - actual.right;
        frameSize_.cy += scaled.client.height - actual.bottom;
        SetWindowPos(
            window_.get(), nullptr, 0, 0, frameSize_.cx, frameSize_.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

std::optional<std::string> FormWindow::text(const std::string& file, const std::string& encoding)
{
    const std::string_view bytes = contentBytes(file);
    // The test is on the pointer, not the length, so content that exists but is empty still gives
    // a text, an empty one.
    if (bytes.data() == nullptr)
        return std::nullopt;
    return narrow(decodeText(bytes, encoding));
}

// Children are made hidden, without WS_VISIBLE, and appear through showChild. A picture gets this
// object through its creation parameter, as the window does; the system's button and edit get it
// afterwards, when their window procedure is replaced.
void FormWindow::createChild(const desktop::NewChild& newChild)
{
    const ControlDescription& control = newChild.control;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // The control's index, one up, as its id: how a message names the child.
    const auto id = reinterpret_cast<HMENU>(newChild.index + 1);
    Child& child = children_[newChild.index];
    child.caption = widen(control.caption);
    child.background = newChild.background;
    const auto [x, y, width, height] = newChild.place;
    switch (control.kind) {
    case ControlKind::PictureBox:
        child.picture = pictureResource(control.content);
        child.handle = CreateWindowExW(
            0, pictureClass, L"", WS_CHILD | WS_TABSTOP, x, y, width, height, window_.get(), id, instance, this);
        break;
    case ControlKind::PushButton:
        // Drawn by us when it has a face colour of its own; an owner-drawn button is never default.
        child.handle = CreateWindowExW(0, L"BUTTON", child.caption.c_str(),
            WS_CHILD | WS_TABSTOP | (newChild.ownBackground ? BS_OWNERDRAW : BS_PUSHBUTTON), x, y, width, height,
            window_.get(), id, instance, nullptr);
        break;
    case ControlKind::TextBox: {
        const std::wstring text = withCrLf(newChild.text);
        const desktop::TextBoxKind& kind = newChild.textBox;
        // Without automatic horizontal scrolling, a multi-line edit wraps at blanks.
        const DWORD style = (kind.verticalScrollBar ? WS_VSCROLL : 0) | (kind.horizontalScrollBar ? WS_HSCROLL : 0)
            | (kind.readOnly ? ES_READONLY : 0) | (kind.wrapAtBlanks ? 0 : ES_AUTOHSCROLL);
        child.handle = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", text.c_str(),
            WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_LEFT | style, x, y, width, height, window_.get(),
            id, instance, nullptr);
        break;
    }
    // These have no window of their own. Their handle stays null, which applyScale and
    // stackChildren check for.
    case ControlKind::Timer:
    case ControlKind::Shape:
    case ControlKind::Label:
        return;
    }
    if (!child.handle) {
        failed(("CreateWindowExW, " + control.name).c_str());
        return;
    }
    // The system's button and edit, but for what a screen reader is told of them: the name and
    // description, and that a button drawn by the program is still a push button.
    if (control.kind != ControlKind::PictureBox) {
        SetWindowLongPtrW(child.handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // One variable per class is enough, since each fresh button or edit starts with its
        // class's own procedure. The variable must be set for systemControlProc to pass messages
        // on.
        WNDPROC& system = control.kind == ControlKind::PushButton ? buttonProc_ : editProc_;
        system = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(child.handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormWindow::systemControlProc)));
    }
    // A child made after applyScale gets the current font here; those that exist already get a new
    // one there.
    SendMessageW(child.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
}

void FormWindow::stackChildren(const std::vector<std::size_t>& frontToBack)
{
    // Each one goes to the bottom, so the first ends up in front.
    for (const std::size_t index : frontToBack) {
        if (const HWND child = children_[index].handle)
            SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Undoes the id of index plus one: id 5 is control 4, and 0, which GetDlgCtrlID also returns on
// failure, is no control. The stored handle must match too, so a window that merely has a fitting
// id is not taken for a control.
std::optional<std::size_t> FormWindow::indexOfChild(HWND handle) const
{
    if (!handle || GetParent(handle) != window_.get())
        return std::nullopt;
    const int id = GetDlgCtrlID(handle);
    if (id <= 0 || std::size_t(id) > children_.size() || children_[std::size_t(id) - 1].handle != handle)
        return std::nullopt;
    return std::size_t(id) - 1;
}

// The timer object is made at the first start and reused, so the interval is read only then. The
// wait list is rebuilt after start() because it goes by active().
void FormWindow::startTimer(std::size_t index, std::chrono::milliseconds interval)
{
    std::unique_ptr<TickTimer>& timer = timers_[index];
    if (!timer)
        timer = std::make_unique<TickTimer>(int(interval.count()), window_.get(), tickMessage, index);
    timer->start();
    listTimerWaits();
}

// Rebuilds both lists together, so that a place in waits_ and the same place in waitIndices_ mean
// one timer. A running timer is either in the list or posting, not both, or its wake-ups would
// come twice.
void FormWindow::listTimerWaits()
{
    waits_.clear();
    waitIndices_.clear();
    for (std::size_t index = 0; index < timers_.size(); ++index) {
        TickTimer* timer = timers_[index].get();
        if (!timer)
            continue;
        // Past what one wait can take, a timer posts for the whole run.
        const bool waited
            = !postingTicks_ && timer->active() && timer->handle() && waits_.size() < MAXIMUM_WAIT_OBJECTS - 1;
        timer->setPosting(timer->active() && !waited);
        if (waited) {
            waits_.push_back(timer->handle());
            waitIndices_.push_back(index);
        }
    }
}

void FormWindow::timerSignalled(std::size_t place)
{
    // The place holds only for the list as it stands now. If the host starts or stops a timer in
    // this call, the list is rebuilt, so the loop has to fetch timerWaits() again before its next
    // wait.
    host_.timerWoke(waitIndices_[place]);
}

void FormWindow::postTimerWakeUps(bool posting)
{
    // Takes effect at once on the running timers: turning it on empties the wait list and sets
    // them to posting, and turning it off lists them again.
    postingTicks_ = posting;
    listTimerWaits();
}

desktop::TickSchedule::Clock::time_point FormWindow::now() const
{
    // The performance counter; the timers count on the system's interrupt time, a hair apart from it.
    return desktop::TickSchedule::Clock::now();
}

void FormWindow::stopTimer(std::size_t index)
{
    // Stopping a timer that was never started does nothing. A stopped one keeps its object for the
    // next start.
    if (TickTimer* timer = timers_[index].get()) {
        timer->stop();
        listTimerWaits();
    }
}

void FormWindow::drawCoverage(const desktop::ArgbImage& image)
{
    // GDI may still be drawing into the buffer.
    GdiFlush();
    desktop::blendOnto(image, buffer_.pixels(), buffer_.width(), buffer_.height(), buffer_.width());
}

void FormWindow::drawCaption(const desktop::PixelRect& box, const std::string& caption, ColourValue colour)
{
    const std::wstring text = widen(caption);
    RECT area = toRect(box);
    const HDC dc = buffer_.dc();
    const HGDIOBJ old = SelectObject(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    // DT_NOPREFIX draws an ampersand as itself instead of underlining the letter after it.
    DrawTextW(dc, text.c_str(), int(text.size()), &area, DT_CENTER | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    // The font has to come out of the DC again: applyScale replaces font_, and GDI does not delete
    // a font that is still selected.
    SelectObject(dc, old);
}

ColourValue FormWindow::systemColour(desktop::SystemColour role) const
{
    // Indexed by the enumerator's number with no range check, so a new role needs its entry at the
    // same position here.
    static constexpr int roles[] = { COLOR_WINDOWTEXT, COLOR_BTNTEXT, COLOR_BTNFACE, COLOR_WINDOW }; // by SystemColour
    // A COLORREF is a colour value: 0x00BBGGRR.
    return GetSysColor(roles[int(role)]);
}

desktop::FrameGeometry FormWindow::frameGeometry() const
{
    RECT frame {};
    GetWindowRect(window_.get(), &frame);
    return { .workArea = workAreaOfPrimaryMonitor(), .outer = { frame.right - frame.left, frame.bottom - frame.top } };
}

void FormWindow::showFrameAt(std::optional<desktop::PixelPoint> origin)
{
    // Moved before it is shown, so that it doesn't appear in one place and jump to another.
    // Without an origin it stays where it stands.
    if (origin)
        SetWindowPos(window_.get(), nullptr, origin->x, origin->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window_.get(), SW_SHOW);
    // Paints at once instead of when the message loop next gets round to it.
    UpdateWindow(window_.get());
}

void FormWindow::showErrorBox(const std::string& caption, const std::string& text)
{
    const std::wstring wideText = widen(text);
    const std::wstring wideCaption = widen(caption);
    // A failure can come before the window exists or is shown; the box then stands alone, without
    // an owner.
    const HWND owner = window_ && IsWindowVisible(window_.get()) ? window_.get() : nullptr;
    MessageBoxW(owner, wideText.c_str(), wideCaption.c_str(), MB_OK | MB_ICONERROR);
}

// True means that the host has used the key and the message should go no further. Messages for
// windows outside this form are left alone.
bool FormWindow::preTranslate(const MSG& message)
{
    const HWND window = window_.get();
    if (!window || !(message.hwnd == window || IsChild(window, message.hwnd)))
        return false;
    // The keyboard's state is a round trip to the wine server under Wine: only for key presses.
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return false;
    BYTE keyboard[256] {};
    GetKeyboardState(keyboard);
    const std::optional<desktop::KeyPress> press = toolkitKey(message, keyboard);
    return press && host_.key(*press) == desktop::KeyResult::Taken;
}

template <LRESULT (FormWindow::*handler)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK FormWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE brings the object and stores it with the window. Messages that come earlier,
    // such as the first WM_GETMINMAXINFO, find no owner and go to the default procedure.
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<FormWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* owner = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    if (!owner || message == WM_NCDESTROY)
        return DefWindowProcW(window, message, wParam, lParam);
    return (owner->*handler)(window, message, wParam, lParam);
}

LRESULT FormWindow::onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        // Ownership starts here, not when CreateWindowExW returns, so handlers that run during
        // creation can already use window_. The default procedure must still answer, since
        // creation stops on a zero result.
        window_.reset(window);
        break;
    case WM_PAINT: {
        PAINTSTRUCT paintStruct;
        const HDC dc = BeginPaint(window, &paintStruct);
        const RECT& area = paintStruct.rcPaint;
        // There is no buffer until applyScale has run. BeginPaint and EndPaint are called even so,
        // because without them the area stays invalid and WM_PAINT keeps coming.
        if (buffer_.dc()) {
            host_.paint({ area.left, area.top, area.right - area.left, area.bottom - area.top });
            GdiFlush();
            BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, buffer_.dc(), area.left,
                area.top, SRCCOPY);
        }
        EndPaint(window, &paintStruct);
        return 0;
    }
    case WM_ERASEBKGND:
        // The surface is painted whole from the records, so nothing need be cleared under it.
        return 1;
    case WM_COMMAND:
        // An owner-drawn button reports the second of two quick presses as a double click, so both
        // codes count as a click. Menu commands can share the first code, but carry no window and
        // so match no child.
        if (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == BN_DOUBLECLICKED) {
            if (const auto index = indexOfChild(reinterpret_cast<HWND>(lParam)))
                host_.click(*index);
            return 0;
        }
        break;
    case WM_DRAWITEM:
        drawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        // A read-only edit would take the dialog colour; the text box keeps the host's for it.
        const auto index = indexOfChild(reinterpret_cast<HWND>(lParam));
        if (!index)
            break;
        // The stock DC brush takes its colour from this DC, so each text box can have its own
        // background with no brush to create or free.
        const HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, children_[*index].background);
        SetDCBrushColor(dc, children_[*index].background);
        return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
    }
    case WM_DPICHANGED: {
        // Both values are set before rescale(), since applyScale works out the frame from dpi_ and
        // the host reads scale(). Of the suggested rectangle only the position is used; the size
        // is the one applyScale sets.
        dpi_ = HIWORD(wParam);
        scale_ = dpi_ / 96.0;
        host_.rescale();
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(
            window, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            host_.deactivated();
        else
            host_.activated();
        // Not passed on, because the default procedure would give the frame the keyboard focus.
        return 0;
    case WM_SETFOCUS:
        // Never to the frame itself.
        host_.activated();
        return 0;
    case WM_GETMINMAXINFO: {
        // The client area keeps its size in twips even where the screen is smaller than the frame.
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        // The system's limit is about the size of the screen. Where it is 1380 and the frame needs
        // 1500, it is raised to 1500; a larger limit stays as it is.
        limits->ptMaxTrackSize.x = std::max(limits->ptMaxTrackSize.x, frameSize_.cx);
        limits->ptMaxTrackSize.y = std::max(limits->ptMaxTrackSize.y, frameSize_.cy);
        return 0;
    }
    case tickMessage:
    case WM_TIMER:
        // Both messages carry the control's index. The test is that the timer was made, not that
        // it is running, and numbers that fit no timer go to the default procedure.
        if (wParam < timers_.size() && timers_[wParam]) {
            host_.timerWoke(wParam);
            return 0;
        }
        break;
    case WM_GETOBJECT:
        // A zero result means that the question was not for us, and the system's own answer is
        // given.
        if (const LRESULT object = answerGetObject(window, wParam, lParam,
                { .description = host_.window().accessibleDescription,
                    .items = [this] { return host_.drawnItems(); } }))
            return object;
        break;
    case WM_CLOSE:
        // Only the host is told. The default procedure would destroy the window without asking it.
        host_.close();
        return 0;
    case WM_DESTROY:
        // Destroyed by other means than ours, the program ends with its window.
        if (window_.release())
            host_.close();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void FormWindow::drawButton(const DRAWITEMSTRUCT& item)
{
    const auto index = indexOfChild(item.hwndItem);
    if (!index)
        return;
    const Child& child = children_[*index];
    const HDC dc = item.hDC;
    RECT face = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    fillRect(dc, face, child.background);
    // Without BF_ADJUST the rectangle keeps its size, so buttonFace below works from the whole
    // button and not from what lies inside the edge.
    DrawEdge(dc, &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const desktop::ButtonFace parts
        = desktop::buttonFace({ face.left, face.top, face.right - face.left, face.bottom - face.top }, pressed, scale_);
    RECT text = toRect(parts.caption);
    const HGDIOBJ old = SelectObject(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor((item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    DrawTextW(dc, child.caption.c_str(), int(child.caption.size()), &text,
        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        const RECT focus = toRect(parts.focus);
        // DrawFocusRect inverts pixels, so a second one in the same place would erase the first.
        // Filling the face anew on each drawing keeps that from happening.
        DrawFocusRect(dc, &focus);
    }
}

LRESULT FormWindow::onPictureMessage(HWND picture, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        const auto index = indexOfChild(picture);
        if (!index)
            break;
        const Child& child = children_[*index];
        PAINTSTRUCT paintStruct;
        const HDC dc = BeginPaint(picture, &paintStruct);
        RECT client {};
        GetClientRect(picture, &client);
        fillRect(dc, client, child.background);
        if (child.picture.width > 0) {
            const Picture& image = child.picture;
            // The picture's pixels are 96-dpi pixels.
            SetStretchBltMode(dc, desktop::smoothsPicture(scale_) ? HALFTONE : COLORONCOLOR);
            // HALFTONE needs the brush origin set again after the mode is chosen, or the pattern
            // can be misaligned.
            SetBrushOrgEx(dc, 0, 0, nullptr);
            // The size comes from the picture, not from the control: 101 pixels at scale 1.5 are
            // 151.5, rounded to 152. What goes past the child window is clipped.
            StretchDIBits(dc, 0, 0, int(std::lround(image.width * scale_)), int(std::lround(image.height * scale_)), 0,
                0, image.width, image.height, image.bits, image.info, DIB_RGB_COLORS, SRCCOPY);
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
        // The focus rectangle is part of the painting, so gaining or losing the focus repaints the
        // whole picture to draw or remove it.
        InvalidateRect(picture, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        // The system's buttons and edits take the focus when clicked, but a window class of our
        // own has to ask for it.
        SetFocus(picture);
        return 0;
    case WM_GETOBJECT:
        if (const LRESULT object = answerGetObject(picture, wParam, lParam, childAnswers(picture)))
            return object;
        break;
    default:
        break;
    }
    return DefWindowProcW(picture, message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::systemControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    // One procedure serves both classes, so the class name decides which system procedure goes on
    // with the message. Eight characters hold "Button" and its terminator; a longer name is cut
    // short and simply doesn't match.
    wchar_t kind[8] {};
    GetClassNameW(control, kind, 8);
    const bool button = lstrcmpiW(kind, L"Button") == 0;
    if (message == WM_GETOBJECT) {
        if (auto* owner = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(control, GWLP_USERDATA))) {
            if (const LRESULT object = answerGetObject(control, wParam, lParam, owner->childAnswers(control)))
                return object;
        }
    }
    return CallWindowProcW(button ? buttonProc_ : editProc_, control, message, wParam, lParam);
}

AccessibleAnswers FormWindow::childAnswers(HWND handle) const
{
    const auto index = indexOfChild(handle);
    // A handle that is no control of this form gets empty answers.
    if (!index)
        return {};
    desktop::AccessibleItem item = host_.accessibleItem(*index);
    return { .name = std::move(item.name), .description = std::move(item.description), .role = item.role };
}

} // namespace velmora::toolkit::win32
