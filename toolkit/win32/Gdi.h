// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <desktop/Pixels.h>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <type_traits>

namespace velmora::toolkit::win32 {

struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
struct DestroyIconHandle {
    void operator()(HICON icon) const noexcept { DestroyIcon(icon); }
};
struct DestroyWindowHandle {
    void operator()(HWND window) const noexcept { DestroyWindow(window); }
};

using Font = std::unique_ptr<std::remove_pointer_t<HFONT>, DeleteGdiObject>;
using Icon = std::unique_ptr<std::remove_pointer_t<HICON>, DestroyIconHandle>;
/** A top-level window of ours; its child windows go with it. */
using Window = std::unique_ptr<std::remove_pointer_t<HWND>, DestroyWindowHandle>;

inline RECT toRect(const desktop::PixelRect& area) noexcept
{
    return { area.left, area.top, area.left + area.width, area.top + area.height };
}

inline void fillRect(HDC dc, const RECT& area, COLORREF colour)
{
    SetDCBrushColor(dc, colour);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

/** A 32-bit top-down DIB section selected into a memory DC of its own. */
class BackBuffer final {
public:
    BackBuffer() = default;
    ~BackBuffer() { reset(); }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    /** Made anew at this size; false, and empty, if the system refuses. */
    bool create(int width, int height);
    void reset() noexcept;

    HDC dc() const noexcept { return dc_; }
    std::uint32_t* pixels() const noexcept { return pixels_; }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr; // what the DC held before the bitmap
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace velmora::toolkit::win32
