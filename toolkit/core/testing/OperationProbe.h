// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <core/Form.h>
#include <core/RuntimeError.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::testsupport {

/** One control operation as a test remembers it. */
struct LoggedOperation {
    std::string control;
    std::optional<std::int16_t> element;
    toolkit::Property property;
    toolkit::Access access;
    double value;

    friend bool operator==(const LoggedOperation&, const LoggedOperation&) = default;
};

std::ostream& operator<<(std::ostream& out, const LoggedOperation& op);

/**
 * Watches a form's control operations: logs them, and makes the n-th one (counting from 1)
 * fail with the given error, as a refusing toolkit would.
 */
class OperationProbe {
public:
    explicit OperationProbe(toolkit::Form& form);
    OperationProbe(const OperationProbe&) = delete;
    OperationProbe& operator=(const OperationProbe&) = delete;

    void failAt(std::size_t n, toolkit::ErrorCode code = toolkit::ErrorCode::InvalidPropertyValue);
    const std::vector<LoggedOperation>& log() const noexcept { return log_; }
    void clear() { log_.clear(); }

private:
    std::vector<LoggedOperation> log_;
    std::size_t failAt_ = 0;
    toolkit::ErrorCode code_ = toolkit::ErrorCode::InvalidPropertyValue;
};

/** Carries out the sets of a log on a form, without any hook: what those steps alone leave. */
void replaySets(toolkit::Form& form, const std::vector<LoggedOperation>& log);

} // namespace velmora::testsupport
