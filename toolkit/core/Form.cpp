// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Form.h"

#include "RuntimeError.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velmora::toolkit {

namespace {

// Decides which kinds of control carry a property; check() turns a false into
// PropertyNotSupported. The switch has no default label, so a compiler can warn when a new
// Property is not placed here, and until it is placed the property is refused for every kind.
bool supports(ControlKind kind, Property property)
{
    switch (property) {
    case Property::Left:
    case Property::Top:
    case Property::Width:
    case Property::Height:
    case Property::Visible:
        return kind != ControlKind::Timer;
    case Property::Enabled:
        return kind != ControlKind::Shape;
    case Property::FillColour:
        return kind == ControlKind::Shape;
    }
    return false;
}

// The optional is tested for presence, not for its number, so element 0 still shows: "Command1"
// with element 0 gives "Command1(0)", and without an element the bare name.
std::string controlName(const ControlRecord& record)
{
    return record.element ? record.name + "(" + std::to_string(*record.element) + ")" : record.name;
}

std::string where(const ControlRecord& record, Property property)
{
    return controlName(record) + "." + propertyName(property);
}

// Sizes are told apart because check() refuses a negative width or height but lets a position be
// negative.
bool isSize(Property property) noexcept
{
    return property == Property::Width || property == Property::Height;
}

} // namespace

// These spellings reach error texts through where(); the one for FillColour differs from its
// enumerator.
const char* propertyName(Property property) noexcept
{
    switch (property) {
    case Property::Left:
        return "Left";
    case Property::Top:
        return "Top";
    case Property::Width:
        return "Width";
    case Property::Height:
        return "Height";
    case Property::Visible:
        return "Visible";
    case Property::Enabled:
        return "Enabled";
    case Property::FillColour:
        return "FillColor";
    }
    return "?";
}

// A Control holds its form and an index, not values, so each read here goes through Form::get with
// its hook and check and sees the record as it is now. The form has to outlive the Control.
Twips Control::left() const
{
    return form_->get(index_, Property::Left);
}
Twips Control::top() const
{
    return form_->get(index_, Property::Top);
}
Twips Control::width() const
{
    return form_->get(index_, Property::Width);
}
Twips Control::height() const
{
    return form_->get(index_, Property::Height);
}
void Control::setLeft(Twips value) const
{
    form_->set(index_, Property::Left, value);
}
void Control::setTop(Twips value) const
{
    form_->set(index_, Property::Top, value);
}
void Control::setWidth(Twips value) const
{
    form_->set(index_, Property::Width, value);
}
void Control::setHeight(Twips value) const
{
    form_->set(index_, Property::Height, value);
}
// Form::set takes every value as a double, so a flag travels as 1 or 0 and is turned back there by
// comparing with 0.
void Control::setVisible(bool value) const
{
    form_->set(index_, Property::Visible, value ? 1 : 0);
}
void Control::setEnabled(bool value) const
{
    form_->set(index_, Property::Enabled, value ? 1 : 0);
}
void Control::setFillColour(ColourValue value) const
{
    form_->set(index_, Property::FillColour, value);
}

// Records keep the description's order, and their positions are the indexes that indexOf() returns
// and a Control keeps. The starting values are copied straight in, so neither the hook nor check()
// sees them.
Form::Form(const WindowDescription& description, std::any state)
    : state_(std::move(state))
{
    records_.reserve(description.controls.size());
    for (const ControlDescription& control : description.controls) {
        records_.push_back(ControlRecord {
            .name = control.name,
            .element = control.element,
            .kind = control.kind,
            .left = control.left,
            .top = control.top,
            .width = control.width,
            .height = control.height,
            .visible = control.visible,
            .enabled = control.enabled,
            .fillColour = 0,
        });
    }
}

Control Form::control(std::string_view name)
{
    return Control(*this, find(name, std::nullopt));
}

Control Form::control(std::string_view name, std::int16_t element)
{
    return Control(*this, find(name, element));
}

// Reads past the hook and check(), so looking at a record does not count as a control operation.
// The result refers to the live record, and later set() calls show through it.
const ControlRecord& Form::record(std::string_view name, std::optional<std::int16_t> element) const
{
    return records_[find(name, element)];
}

// Both parts must match, and an empty element equals only an empty one: "Command1" without an
// element does not find the record "Command1" with element 0.
std::optional<std::size_t> Form::indexOf(std::string_view name, std::optional<std::int16_t> element) const noexcept
{
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].name == name && records_[i].element == element)
            return i;
    }
    return std::nullopt;
}

std::size_t Form::find(std::string_view name, std::optional<std::int16_t> element) const
{
    if (const auto index = indexOf(name, element))
        return *index;
    // The lookup has failed, so a search by name alone picks the error. An unknown name gives
    // ObjectRequired; element 5 of an array that lacks it gives ElementMissing; an element asked
    // of a plain control, or none asked of an array, gives NotAnArray.
    const auto named = std::find_if(
        records_.begin(), records_.end(), [&](const ControlRecord& record) { return record.name == name; });
    const std::string who(name);
    if (named == records_.end())
        throw RuntimeError(ErrorCode::ObjectRequired, who);
    if (named->element && element)
        throw RuntimeError(ErrorCode::ElementMissing, who + "(" + std::to_string(*element) + ")");
    throw RuntimeError(ErrorCode::NotAnArray, who);
}

void Form::check(const ControlRecord& record, Property property, Access access, double value) const
{
    if (!supports(record.kind, property))
        throw RuntimeError(ErrorCode::PropertyNotSupported, where(record, property));
    if (access == Access::Get)
        return;
    // A colour of 0x01000000 is refused, as is NaN, which fails both comparisons. Elsewhere the
    // value must be finite: -15 passes as Left but not as Width, and a width of 0 is allowed.
    const bool valid = property == Property::FillColour ? value >= 0 && value <= 0x00FFFFFF
                                                        : std::isfinite(value) && !(isSize(property) && value < 0);
    if (!valid)
        throw RuntimeError(ErrorCode::InvalidPropertyValue, where(record, property) + " = " + std::to_string(value));
}

Twips Form::get(std::size_t index, Property property)
{
    ControlRecord& record = records_[index];
    // The hook runs before check(), so it also sees operations that check() then refuses, and it
    // can refuse one itself by throwing.
    if (hook_)
        hook_(Operation { &record, property, Access::Get, 0 });
    check(record, property, Access::Get, 0);
    switch (property) {
    case Property::Left:
        return record.left;
    case Property::Top:
        return record.top;
    case Property::Width:
        return record.width;
    case Property::Height:
        return record.height;
    default:
        // The contract reads geometry only; flags and colours are never read back.
        throw RuntimeError(ErrorCode::PropertyNotSupported, where(record, property));
    }
}

// Hook and check() both come before the assignment, so a throw from either leaves the property as
// it was.
void Form::set(std::size_t index, Property property, double value)
{
    ControlRecord& record = records_[index];
    if (hook_)
        hook_(Operation { &record, property, Access::Set, value });
    check(record, property, Access::Set, value);
    switch (property) {
    case Property::Left:
        record.left = static_cast<Twips>(value);
        break;
    case Property::Top:
        record.top = static_cast<Twips>(value);
        break;
    case Property::Width:
        record.width = static_cast<Twips>(value);
        break;
    case Property::Height:
        record.height = static_cast<Twips>(value);
        break;
    case Property::Visible:
        record.visible = value != 0;
        break;
    case Property::Enabled:
        record.enabled = value != 0;
        break;
    case Property::FillColour:
        // check() has already held the value between 0 and 0x00FFFFFF, so no negative or NaN
        // reaches this cast.
        record.fillColour = static_cast<ColourValue>(value);
        break;
    }
}

} // namespace velmora::toolkit
