// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "EmbeddedFiles.h"

namespace velmora::toolkit::web {

std::span<const unsigned char> embeddedFile(std::string_view name) noexcept
{
    for (const EmbeddedFile& file : embeddedFiles()) {
        if (file.name == name)
            return file.bytes;
    }
    return {};
}

} // namespace velmora::toolkit::web
