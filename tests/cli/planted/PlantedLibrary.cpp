// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A library as an intruder would plant it under the name of one the program needs: what it does
// on loading shows whether the loader took it.
#include <cstdio>
#include <cstdlib>

namespace {

[[gnu::constructor]] void announce()
{
    if (const char* marker = std::getenv("VELMORA_PLANTED_MARKER")) {
        if (std::FILE* file = std::fopen(marker, "w"))
            std::fclose(file);
    }
}

} // namespace
