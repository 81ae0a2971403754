// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CirclePainter.h"

#include <desktop/FormSurface.h>

#include <desktop/Delivery.h>
#include <core/FormRuntime.h>

#include <QFont>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class QTimer;

namespace velmora::toolkit::qt {

/** The exit status of a program that an untrapped run-time error ended. */
inline constexpr int runtimeErrorExitCode = desktop::runtimeErrorExitCode;

/**
 * The window object on the desktop: builds its widgets from the window description, delivers
 * their events to the program, and after every handler brings the widgets up to the records,
 * repainting only what changed. Shapes and labels are drawn on the window's own surface, below
 * the controls that are widgets of their own.
 */
class FormWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormWindow)

public:
    struct Options {
        /** Off in tests: the error is still printed and the program still asked to end. */
        bool errorBox = true;
        /** Off in tests that fire the ticks themselves: the timers still run, their ticks reach nothing. */
        bool timerTicks = true;
    };

    explicit FormWindow(ProgramDescription program, Options options);
    explicit FormWindow(ProgramDescription program)
        : FormWindow(std::move(program), Options {})
    {
    }
    ~FormWindow() override;

    FormRuntime& runtime() noexcept { return runtime_; }
    const FormRuntime& runtime() const noexcept { return runtime_; }

    /** Raises the load event; once, before the window is first shown. */
    void load();
    /** Shows the window centred on its screen, the focus on the first control in tab order. */
    void showCentred();

    /** What the desktop does on a click of a button or on a timer falling due; for tests too. */
    void fireClick(std::string_view control, std::int16_t element);
    void fireTimer(std::string_view timer);

    /** The widget of a windowed control, or nullptr for a drawn one or a timer. */
    QWidget* widget(std::string_view name, std::optional<std::int16_t> element = {}) const;
    QTimer* timer(std::string_view name) const;
    /** The area repainted after the last handler, in pixels; empty when nothing was drawn anew. */
    QRect lastRepaint() const noexcept { return lastRepaint_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    QWidget* createWidget(const ControlDescription& control, const QRect& geometry);
    void bringUpToRecords();
    void drawShape(QPainter& painter, const ControlRecord& record);
    void drawLabel(QPainter& painter, const ControlRecord& record, const ControlDescription& control) const;
    void report(const RuntimeError& error);
    void stopTimers();
    std::optional<std::size_t> indexOf(std::string_view name, std::optional<std::int16_t> element) const;

    FormRuntime runtime_;
    desktop::Delivery delivery_;
    Options options_;
    QColor background_;
    desktop::ShownRecords shown_; // what the widgets and the surface show now
    desktop::Layers layers_;
    std::vector<QWidget*> widgets_; // by record; nullptr where none
    std::vector<QTimer*> timers_; // by record; nullptr where none
    CirclePainter circlePainter_;
    QRect lastRepaint_;
};

} // namespace velmora::toolkit::qt
