// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "OperationProbe.h"

namespace velmora::testsupport {

using toolkit::Access;
using toolkit::Property;

// Records the operations a form reports to its hook, prints them, and can replay the recorded sets
// on a form. The probe's constructor installs the hook, failAt() picks the operation to refuse,
// and replaySets() takes a log and goes through the ordinary Control setters.
std::ostream& operator<<(std::ostream& out, const LoggedOperation& op)
{
    out << (op.access == Access::Get ? "get " : "set ") << op.control;
    if (op.element)
        out << '(' << *op.element << ')';
    out << '.' << toolkit::propertyName(op.property);
    if (op.access == Access::Set)
        out << " = " << op.value;
    return out;
}

OperationProbe::OperationProbe(toolkit::Form& form)
{
    // The hook captures this, so the probe must outlive every operation on the form.
    form.setOperationHook([this](const toolkit::Operation& op) {
        // Logged before the refusal, so the refused operation is in the log too; the size after
        // this push is at least 1, which is why a failAt_ of 0 never matches.
        log_.push_back({ op.control->name, op.control->element, op.property, op.access, op.value });
        if (log_.size() == failAt_)
            throw toolkit::RuntimeError(code_, "refused by the test");
    });
}

void OperationProbe::failAt(std::size_t n, toolkit::ErrorCode code)
{
    // Counts from the operations already logged: with three in the log, n = 2 gives 5. clear()
    // does not adjust this target, so call it before failAt().
    failAt_ = log_.size() + n;
    code_ = code;
}

void replaySets(toolkit::Form& form, const std::vector<LoggedOperation>& log)
{
    for (const LoggedOperation& op : log) {
        if (op.access != Access::Set)
            continue;
        // The form tells a plain control from an array element, so the lookup must repeat the form
        // that was logged; element 0 is still an element.
        const toolkit::Control control = op.element ? form.control(op.control, *op.element) : form.control(op.control);
        switch (op.property) {
        case Property::Left:
            control.setLeft(static_cast<float>(op.value));
            break;
        case Property::Top:
            control.setTop(static_cast<float>(op.value));
            break;
        case Property::Width:
            control.setWidth(static_cast<float>(op.value));
            break;
        case Property::Height:
            control.setHeight(static_cast<float>(op.value));
            break;
        case Property::Visible:
            control.setVisible(op.value != 0);
            break;
        case Property::Enabled:
            control.setEnabled(op.value != 0);
            break;
        case Property::FillColour:
            control.setFillColour(static_cast<toolkit::ColourValue>(op.value));
            break;
        }
    }
}

} // namespace velmora::testsupport
