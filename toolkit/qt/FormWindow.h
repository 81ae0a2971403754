// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <core/FormRuntime.h>
#include <desktop/Host.h>

#include <QWidget>

#include <memory>

class QKeyEvent;

namespace velmora::toolkit::qt {

/** A key as the host names it, with its modifiers as they are; Backtab is Qt's name for Shift+Tab. */
desktop::KeyPress toolkitKey(const QKeyEvent& event);

/**
 * The window object on a Qt desktop: the host's desktop calls done with widgets, a QPainter and
 * QTimers, and the widgets' input handed to the host. Shapes and labels are drawn on the window's
 * own surface, below the controls that are widgets of their own.
 */
class FormWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormWindow)

public:
    /** Builds the window and its widgets from the description; nothing is shown yet. */
    explicit FormWindow(ProgramDescription program);
    ~FormWindow() override;

    desktop::Host& host() noexcept { return *host_; }
    const desktop::Host& host() const noexcept { return *host_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Binding;

    std::unique_ptr<Binding> binding_;
    std::unique_ptr<desktop::Host> host_;
    // The last key release: X's own repeat sends a release and a press with one time stamp, which
    // Qt tells apart only when the press is already queued behind the release.
    int releasedKey_ = 0;
    quint64 releasedAt_ = 0;
};

} // namespace velmora::toolkit::qt
