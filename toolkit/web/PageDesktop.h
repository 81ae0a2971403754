// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <desktop/FormSurface.h>
#include <desktop/Host.h>
#include <desktop/TickSchedule.h>
#include <web/Surface.h>

#include <optional>
#include <vector>

namespace velmora::toolkit::web {

/**
 * A web page as the host's desktop: the page's own button, text box and picture for the windowed
 * controls, placed in CSS pixels over one canvas, the window's surface, which is kept in device
 * pixels. The page reports its input here and this hands it to the host, which decides.
 */
class PageDesktop final : public desktop::Desktop {
public:
    explicit PageDesktop(ProgramDescription program);
    PageDesktop(const PageDesktop&) = delete;
    PageDesktop& operator=(const PageDesktop&) = delete;

    desktop::Host& host() noexcept { return host_; }

    /** Builds the window, runs the load event and shows the window once its font is ready. */
    void start();

    // What the page reports.
    /** A press of a button of the page; a press that starts the run again is said so. */
    void click(std::size_t index);
    void timerFell(std::size_t index);
    /** The page's viewport or device pixel ratio changed. */
    void relayout();
    /** Paints what was invalidated since the last paint. */
    void paintDue();

    double scale() const override { return 1.0; }
    double deviceRatio() const override { return ratio_; }
    void createWindow(const WindowDescription& window) override;
    void destroyWindow() override;
    void applyScale(const desktop::ScaledWindow& window) override;
    std::optional<std::string> text(const std::string& file, const std::string& encoding) override;
    void createChild(const desktop::NewChild& child) override;
    void placeChild(std::size_t index, const desktop::PixelRect& place) override;
    void showChild(std::size_t index, bool visible) override;
    void stackChildren(const std::vector<std::size_t>& frontToBack) override;
    void focusChild(std::size_t index) override;
    std::optional<std::size_t> focusedChild() const override;
    void showDrawnItems(const std::vector<desktop::AccessibleItem>& items) override;
    desktop::TickSchedule::Clock::time_point now() const override;
    void startTimer(std::size_t index, std::chrono::milliseconds interval) override;
    void stopTimer(std::size_t index) override;
    void invalidate(const desktop::PixelRect& area) override;
    void fill(const desktop::PixelRect& area, ColourValue colour) override;
    void drawCoverage(const desktop::ArgbImage& image) override;
    void drawCaption(const desktop::PixelRect& box, const std::string& caption, ColourValue colour) override;
    ColourValue systemColour(desktop::SystemColour role) const override;
    desktop::FrameGeometry frameGeometry() const override;
    void showFrameAt(std::optional<desktop::PixelPoint> origin) override;
    void writeErrorLine(const std::string& line) override;
    void showErrorBox(const std::string& caption, const std::string& text) override;
    void quit(int status) override;

private:
    /** CSS pixels to the surface's device pixels, each edge to the nearest. */
    desktop::PixelRect toDevice(const desktop::PixelRect& area) const noexcept;
    void scheduleTimer(std::size_t index);

    desktop::Host host_;
    Surface surface_;
    desktop::PixelSize client_;
    int fontPixels_ = 0;
    double ratio_ = 1.0; // device pixels per CSS pixel, the fit to a small viewport included
    std::optional<desktop::PixelRect> dirty_; // in CSS pixels
    desktop::PixelRect clip_; // the device pixels being painted
    bool drawnAdded_ = false; // what a screen reader finds of the drawn controls
};

} // namespace velmora::toolkit::web
