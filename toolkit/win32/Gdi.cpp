// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Gdi.h"

#include <algorithm>

namespace velmora::toolkit::win32 {

// Allocates and frees the pixel memory behind a back buffer. create() empties the object first and
// sets the pixels and size only once both the DC and the bitmap exist, so a failure leaves null
// handles and a size of 0 by 0.
bool BackBuffer::create(int width, int height)
{
    reset();
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = std::max(1, width);
    info.bmiHeader.biHeight = -std::max(1, height); // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = dc_ ? CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!bitmap_ || !bits) {
        reset();
        return false;
    }
    previous_ = SelectObject(dc_, bitmap_);
    pixels_ = static_cast<std::uint32_t*>(bits);
    width_ = info.bmiHeader.biWidth;
    height_ = -info.bmiHeader.biHeight;
    return true;
}

void BackBuffer::reset() noexcept
{
    // A bitmap cannot be deleted while a DC holds it, so the earlier object is selected back
    // first.
    if (dc_ && previous_)
        SelectObject(dc_, previous_);
    if (bitmap_)
        DeleteObject(bitmap_);
    if (dc_)
        DeleteDC(dc_);
    dc_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
    pixels_ = nullptr;
    width_ = height_ = 0;
}

} // namespace velmora::toolkit::win32
