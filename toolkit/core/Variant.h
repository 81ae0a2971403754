// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <compare>
#include <cstdint>

namespace velmora::toolkit {

/**
 * A dynamically typed number: it carries its numeric kind, and arithmetic takes the wider kind
 * of its operands. An integer result that outgrows its kind moves to the next wider one instead
 * of overflowing; only a double that overflows is an error.
 */
class Variant final {
public:
    enum class Kind { Int16, Int32, Single, Double };

    constexpr Variant() noexcept = default;
    constexpr explicit Variant(std::int16_t value) noexcept
        : kind_(Kind::Int16)
        , value_(value)
    {
    }
    constexpr explicit Variant(std::int32_t value) noexcept
        : kind_(Kind::Int32)
        , value_(value)
    {
    }
    constexpr explicit Variant(float value) noexcept
        : kind_(Kind::Single)
        , value_(value)
    {
    }
    constexpr explicit Variant(double value) noexcept
        : kind_(Kind::Double)
        , value_(value)
    {
    }

    constexpr Kind kind() const noexcept { return kind_; }
    /** Every kind that it can hold is exact in a double. */
    constexpr double toDouble() const noexcept { return value_; }

    friend Variant operator+(Variant a, Variant b);
    friend Variant operator-(Variant a, Variant b);
    friend Variant operator*(Variant a, Variant b);
    /** Compares values, not kinds: Int16 3 equals Double 3.0. */
    friend std::partial_ordering operator<=>(Variant a, Variant b) noexcept { return a.value_ <=> b.value_; }
    friend bool operator==(Variant a, Variant b) noexcept { return a.value_ == b.value_; }

private:
    Kind kind_ = Kind::Int16;
    double value_ = 0.0;
};

} // namespace velmora::toolkit
