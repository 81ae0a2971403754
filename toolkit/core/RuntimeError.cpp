// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "RuntimeError.h"

namespace velmora::toolkit {

namespace {

// Builds the Bulgarian text of a run-time error from its code and an optional detail. The
// constructor hands the finished message to std::runtime_error for what(), and keeps code,
// description and detail apart for callers that need only one of them.
std::string message(ErrorCode code, const std::string& detail)
{
    std::string text = "грешка при изпълнение " + std::to_string(static_cast<int>(code)) + ": " + describe(code);
    if (!detail.empty())
        text += " (" + detail + ")";
    return text;
}

} // namespace

// The base class is initialised first, so message() reads the detail before it is moved into
// detail_.
RuntimeError::RuntimeError(ErrorCode code, std::string detail)
    : std::runtime_error(message(code, detail))
    , code_(code)
    , description_(describe(code))
    , detail_(std::move(detail))
{
}

std::string describe(ErrorCode code)
{
    // There is no default label, so a compiler can warn when a new ErrorCode has no wording here.
    switch (code) {
    case ErrorCode::InvalidCall:
        return "Невалидно извикване на процедура или невалиден аргумент";
    case ErrorCode::Overflow:
        return "Препълване";
    case ErrorCode::DivisionByZero:
        return "Деление на нула";
    case ErrorCode::InternalError:
        return "Вътрешна грешка";
    case ErrorCode::ElementMissing:
        return "Няма такъв елемент на масива от контроли";
    case ErrorCode::NotAnArray:
        return "Контролата не е масив, или е масив и иска номер на елемент";
    case ErrorCode::InvalidPropertyValue:
        return "Невалидна стойност на свойство";
    case ErrorCode::ObjectRequired:
        return "Няма такава контрола";
    case ErrorCode::PropertyNotSupported:
        return "Контролата няма това свойство";
    }
    // Reached only by a number cast to ErrorCode that matches no enumerator.
    return "Неизвестна грешка";
}

} // namespace velmora::toolkit
