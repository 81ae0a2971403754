// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace velmora::toolkit {

/** A position or size: 1/1440 inch, 15 to one pixel at 96 dots per inch. */
using Twips = float;

/** 0x00BBGGRR, red in the low byte. */
using ColourValue = std::uint32_t;

/** Nearest whole number, halves to the even one; outside -32768..32767 raises Overflow. */
std::int16_t toInt16(double value);

/** The integer part: the greatest whole number not above the value. */
double integerPart(double value);

/** Narrows to single precision; a result that does not fit raises Overflow. */
float toSingle(double value);

/** red + 256 * green + 65536 * blue; each level must be 0..255. */
ColourValue packColour(std::int16_t red, std::int16_t green, std::int16_t blue);

} // namespace velmora::toolkit
