// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Content.h"

#include <cstdio>
#include <cstdlib>

namespace velmora::toolkit::win32 {

namespace {

UINT codePage(const std::string& encoding)
{
    // "windows-1251" and the like name their code page; anything else is taken as UTF-8.
    constexpr std::string_view prefix = "windows-";
    if (encoding.rfind(prefix, 0) == 0)
        return UINT(std::strtoul(encoding.c_str() + prefix.size(), nullptr, 10));
    return CP_UTF8;
}

// A resource of the program file, where it lies; empty, and said so, where it is missing.
std::string_view resource(const std::string& name, const wchar_t* type)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const std::wstring id = widen(name);
    HRSRC found = FindResourceW(module, id.c_str(), type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) {
        std::fprintf(stderr, "Velmora: cannot read %s\n", name.c_str());
        return {};
    }
    return { static_cast<const char*>(data), SizeofResource(module, found) };
}

} // namespace

std::wstring widen(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), length);
    return text;
}

std::string narrow(std::wstring_view utf16)
{
    if (utf16.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string text(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), text.data(), length, nullptr, nullptr);
    return text;
}

std::string_view contentBytes(const std::string& name)
{
    return resource(name, MAKEINTRESOURCEW(10)); // RT_RCDATA
}

std::wstring decodeText(std::string_view bytes, const std::string& encoding)
{
    if (bytes.empty())
        return {};
    const UINT page = codePage(encoding);
    const int length = MultiByteToWideChar(page, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring text(std::size_t(length), L'\0');
    // As stored, the last line end included: an edit control's lines end with CR LF too.
    MultiByteToWideChar(page, 0, bytes.data(), int(bytes.size()), text.data(), length);
    return text;
}

Picture pictureResource(const std::string& name)
{
    const std::string_view bytes = resource(name, MAKEINTRESOURCEW(2)); // RT_BITMAP
    if (bytes.size() < sizeof(BITMAPINFOHEADER))
        return {};
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.data());
    // A packed bitmap: the header, the colour table if any, then the rows.
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const DWORD colours = header.biClrUsed ? header.biClrUsed : (header.biBitCount <= 8 ? 1u << header.biBitCount : 0);
    const auto* bits = reinterpret_cast<const char*>(info) + header.biSize + colours * sizeof(RGBQUAD);
    return { info, bits, int(header.biWidth), int(header.biHeight < 0 ? -header.biHeight : header.biHeight) };
}

HICON loadIcon(const std::string& name, int size)
{
    const std::wstring resource = widen(name);
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), resource.c_str(), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

} // namespace velmora::toolkit::win32
