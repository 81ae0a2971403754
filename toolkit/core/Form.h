// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Numbers.h"
#include "WindowDescription.h"

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::toolkit {

enum class Property { Left, Top, Width, Height, Visible, Enabled, FillColour };
enum class Access { Get, Set };

const char* propertyName(Property property) noexcept;

/** What a control holds while the program runs; the desktop binding draws from it. */
struct ControlRecord {
    std::string name;
    std::optional<std::int16_t> element;
    ControlKind kind = ControlKind::Label;
    Twips left = 0;
    Twips top = 0;
    Twips width = 0;
    Twips height = 0;
    bool visible = true;
    bool enabled = true;
    ColourValue fillColour = 0;

    friend bool operator==(const ControlRecord&, const ControlRecord&) = default;
};

/** One control operation, as a hook sees it before it is carried out. */
struct Operation {
    const ControlRecord* control = nullptr;
    Property property = Property::Left;
    Access access = Access::Get;
    double value = 0; // what a set stores: twips, 0 or 1, or a colour value
};

class Form;

/** A reference to one control, taken for one access; the form checks every operation. */
class Control final {
public:
    Twips left() const;
    Twips top() const;
    Twips width() const;
    Twips height() const;
    void setLeft(Twips value) const;
    void setTop(Twips value) const;
    void setWidth(Twips value) const;
    void setHeight(Twips value) const;
    void setVisible(bool value) const;
    void setEnabled(bool value) const;
    void setFillColour(ColourValue value) const;

private:
    friend class Form;
    Control(Form& form, std::size_t index) noexcept
        : form_(&form)
        , index_(index)
    {
    }

    Form* form_;
    std::size_t index_;
};

/**
 * The window object: its controls' records, built from the window description, and the
 * program's own state, which lives exactly as long as the controls.
 */
class Form final {
public:
    /** May throw: a test uses it to make a chosen operation fail. */
    using OperationHook = std::function<void(const Operation&)>;

    Form(const WindowDescription& description, std::any state);

    /** A control that is not an array; a missing one is a run-time error. */
    Control control(std::string_view name);
    /** An element of a control array; a missing element is a run-time error. */
    Control control(std::string_view name, std::int16_t element);

    template <typename State> State& state() { return std::any_cast<State&>(state_); }
    template <typename State> const State& state() const { return std::any_cast<const State&>(state_); }

    std::span<const ControlRecord> records() const noexcept { return records_; }
    /** For the binding and for tests: the record, read without an operation. */
    const ControlRecord& record(std::string_view name, std::optional<std::int16_t> element = {}) const;
    /** Where a control stands among the records, if there is one by that name and element. */
    std::optional<std::size_t> indexOf(std::string_view name, std::optional<std::int16_t> element = {}) const noexcept;

    void setOperationHook(OperationHook hook) { hook_ = std::move(hook); }

private:
    friend class Control;
    std::size_t find(std::string_view name, std::optional<std::int16_t> element) const;
    Twips get(std::size_t index, Property property);
    void set(std::size_t index, Property property, double value);
    void check(const ControlRecord& record, Property property, Access access, double value) const;

    std::vector<ControlRecord> records_;
    std::any state_;
    OperationHook hook_;
};

} // namespace velmora::toolkit
