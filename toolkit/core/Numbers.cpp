// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Numbers.h"

#include "RuntimeError.h"

#include <cmath>
#include <limits>
#include <string>

namespace velmora::toolkit {

// Converts doubles to narrower or whole values and packs colour levels, raising a RuntimeError
// where the result would be out of range. The functions share no state. The conversions test for
// NaN first, because comparisons with NaN are false and a range check alone would let it through.
std::int16_t toInt16(double value)
{
    if (std::isnan(value))
        throw RuntimeError(ErrorCode::InvalidCall, "CInt(NaN)");
    // The program never changes the rounding mode, so this is round-half-to-even.
    const double rounded = std::nearbyint(value);
    // Testing the rounded value decides the edges: 32767.4 becomes 32767 and fits, while 32767.5
    // becomes 32768 and overflows.
    if (rounded < std::numeric_limits<std::int16_t>::min() || rounded > std::numeric_limits<std::int16_t>::max())
        throw RuntimeError(ErrorCode::Overflow, "CInt(" + std::to_string(value) + ")");
    return static_cast<std::int16_t>(rounded);
}

double integerPart(double value)
{
    if (std::isnan(value))
        throw RuntimeError(ErrorCode::InvalidCall, "Int(NaN)");
    // Floor and truncation differ below zero: -0.5 gives -1, not 0.
    return std::floor(value);
}

float toSingle(double value)
{
    if (std::isnan(value))
        throw RuntimeError(ErrorCode::InvalidCall, "CSng(NaN)");
    const auto single = static_cast<float>(value);
    if (std::isinf(single))
        throw RuntimeError(ErrorCode::Overflow, "CSng(" + std::to_string(value) + ")");
    return single;
}

ColourValue packColour(std::int16_t red, std::int16_t green, std::int16_t blue)
{
    for (const std::int16_t level : { red, green, blue }) {
        // A negative level has to stop here, since the unsigned cast below would wrap it to a huge
        // number.
        if (level < 0 || level > 255)
            throw RuntimeError(ErrorCode::InvalidCall, "RGB level " + std::to_string(level));
    }
    return static_cast<ColourValue>(red) + 256u * static_cast<ColourValue>(green)
        + 65536u * static_cast<ColourValue>(blue);
}

} // namespace velmora::toolkit
