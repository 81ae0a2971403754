// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Variant.h"

#include "RuntimeError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::toolkit {

namespace {

Variant::Kind resultKind(Variant::Kind a, Variant::Kind b)
{
    using K = Variant::Kind;
    // A 32-bit integer does not fit a single's mantissa, so the pair goes to double.
    if ((a == K::Int32 && b == K::Single) || (a == K::Single && b == K::Int32))
        return K::Double;
    return std::max(a, b);
}

template <typename T> bool fits(double value)
{
    return value >= std::numeric_limits<T>::lowest() && value <= std::numeric_limits<T>::max();
}

// Operands are exact in double and the products stay below 2^53, so one double operation
// followed by narrowing gives the correctly rounded result of the narrower kind.
Variant narrow(double exact, Variant::Kind kind, const char* op)
{
    using K = Variant::Kind;
    if (std::isnan(exact))
        throw RuntimeError(ErrorCode::InvalidCall, op);
    switch (kind) {
    case K::Int16:
        if (fits<std::int16_t>(exact))
            return Variant(static_cast<std::int16_t>(exact));
        [[fallthrough]];
    case K::Int32:
        if (fits<std::int32_t>(exact))
            return Variant(static_cast<std::int32_t>(exact));
        break;
    case K::Single:
        if (std::isfinite(static_cast<float>(exact)))
            return Variant(static_cast<float>(exact));
        break;
    case K::Double:
        break;
    }
    if (!std::isfinite(exact))
        throw RuntimeError(ErrorCode::Overflow, op);
    return Variant(exact);
}

} // namespace

Variant operator+(Variant a, Variant b)
{
    return narrow(a.value_ + b.value_, resultKind(a.kind_, b.kind_), "+");
}

Variant operator-(Variant a, Variant b)
{
    return narrow(a.value_ - b.value_, resultKind(a.kind_, b.kind_), "-");
}

Variant operator*(Variant a, Variant b)
{
    return narrow(a.value_ * b.value_, resultKind(a.kind_, b.kind_), "*");
}

} // namespace velmora::toolkit
