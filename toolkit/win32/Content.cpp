// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Content.h"

#include <wincodec.h>

#include <cstdio>
#include <cstdlib>

namespace velmora::toolkit::win32 {

namespace {

template <typename Interface> struct Com {
    Interface* p = nullptr;
    ~Com()
    {
        if (p)
            p->Release();
    }
    Interface** out() noexcept { return &p; }
    Interface* operator->() const noexcept { return p; }
};

UINT codePage(const std::string& encoding)
{
    // "windows-1251" and the like name their code page; anything else is taken as UTF-8.
    constexpr std::string_view prefix = "windows-";
    if (encoding.rfind(prefix, 0) == 0)
        return UINT(std::strtoul(encoding.c_str() + prefix.size(), nullptr, 10));
    return CP_UTF8;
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
    const HMODULE module = GetModuleHandleW(nullptr);
    const std::wstring resource = widen(name);
    HRSRC found = FindResourceW(module, resource.c_str(), MAKEINTRESOURCEW(10)); // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) {
        std::fprintf(stderr, "Velmora: cannot read %s\n", name.c_str());
        return {};
    }
    return { static_cast<const char*>(data), SizeofResource(module, found) };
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

Picture decodePicture(std::string_view bytes)
{
    Picture picture;
    Com<IWICImagingFactory> factory;
    Com<IWICStream> stream;
    Com<IWICBitmapDecoder> decoder;
    Com<IWICBitmapFrameDecode> frame;
    Com<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    auto* data = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
    const bool decoded = !bytes.empty()
        && SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
            reinterpret_cast<void**>(factory.out())))
        && SUCCEEDED(factory->CreateStream(stream.out()))
        && SUCCEEDED(stream->InitializeFromMemory(data, DWORD(bytes.size())))
        && SUCCEEDED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, decoder.out()))
        && SUCCEEDED(decoder->GetFrame(0, frame.out())) && SUCCEEDED(factory->CreateFormatConverter(converter.out()))
        && SUCCEEDED(converter->Initialize(
            frame.p, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0, WICBitmapPaletteTypeCustom))
        && SUCCEEDED(converter->GetSize(&width, &height));
    if (decoded) {
        picture.pixels.resize(std::size_t(width) * height);
        if (SUCCEEDED(converter->CopyPixels(
                nullptr, width * 4, UINT(picture.pixels.size() * 4), reinterpret_cast<BYTE*>(picture.pixels.data())))) {
            picture.width = int(width);
            picture.height = int(height);
            return picture;
        }
    }
    std::fprintf(stderr, "Velmora: cannot decode a picture\n");
    return {};
}

HICON loadIcon(const std::string& name, int size)
{
    const std::wstring resource = widen(name);
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), resource.c_str(), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

} // namespace velmora::toolkit::win32
