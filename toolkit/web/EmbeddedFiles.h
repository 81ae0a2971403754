// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace velmora::toolkit::web {

/** A file compiled into the page under its name: the content that is not a picture. */
struct EmbeddedFile {
    std::string_view name;
    std::span<const unsigned char> bytes;
};

/** The files of the page, generated at build time. */
std::span<const EmbeddedFile> embeddedFiles() noexcept;

/** The bytes of the file of that name; empty when there is none. */
std::span<const unsigned char> embeddedFile(std::string_view name) noexcept;

} // namespace velmora::toolkit::web
