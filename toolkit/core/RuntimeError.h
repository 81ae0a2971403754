// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <stdexcept>
#include <string>

namespace velmora::toolkit {

/** The numbers of the run-time errors that the toolkit raises. */
enum class ErrorCode : int {
    InvalidCall = 5,
    Overflow = 6,
    DivisionByZero = 11,
    InternalError = 51,
    ElementMissing = 340,
    NotAnArray = 343,
    InvalidPropertyValue = 380,
    ObjectRequired = 424,
    PropertyNotSupported = 438,
};

/** An untrapped run-time error: it stops the running handler and ends the program. */
class RuntimeError final : public std::runtime_error {
public:
    RuntimeError(ErrorCode code, std::string detail);

    ErrorCode code() const noexcept { return code_; }
    int number() const noexcept { return static_cast<int>(code_); }
    /** The standard wording for the error's number, in Bulgarian. */
    const std::string& description() const noexcept { return description_; }
    /** Where it happened, e.g. "Shape1.Height = -3"; may be empty. */
    const std::string& detail() const noexcept { return detail_; }

private:
    ErrorCode code_;
    std::string description_;
    std::string detail_;
};

std::string describe(ErrorCode code);

} // namespace velmora::toolkit
