// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace velmora::toolkit::win32 {

/** The program's content, compiled into the executable as resources named by their file names. */
std::string_view contentBytes(const std::string& name);

/** Text in the named code page ("windows-1251"; UTF-8 if none), as stored. */
std::wstring decodeText(std::string_view bytes, const std::string& encoding);

/** A picture decoded when the program was built: a bitmap resource, drawn from where it lies. */
struct Picture {
    const BITMAPINFO* info = nullptr;
    const void* bits = nullptr;
    int width = 0;
    int height = 0;
};
/** The bitmap resource that the build made of the named picture file. */
Picture pictureResource(const std::string& name);

/** The named icon resource at a size in pixels. */
HICON loadIcon(const std::string& name, int size);

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

} // namespace velmora::toolkit::win32
