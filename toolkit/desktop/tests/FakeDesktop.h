// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <desktop/Host.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora::toolkit::desktop::fixtures {

// Plays the desktop in host tests: a call that asks for an action appends one text entry to a
// shared log, while questions about scale, frame, clock, text and focus are answered from public
// fields that a test sets. Rectangles share one notation, so "8,200 441x185" means left 8, top
// 200, width 441 and height 185. Created children and drawn images are also kept whole, because
// their entries carry only part of them. No window, timer or message loop stands behind it, so a
// test must itself hand clicks, wake-ups and focus changes to the host.
inline std::string describe(const PixelRect& area)
{
    return std::to_string(area.left) + "," + std::to_string(area.top) + " " + std::to_string(area.width) + "x"
        + std::to_string(area.height);
}

/** A desktop that only writes down what it is asked, one line a call, and answers from its fields. */
class FakeDesktop final : public Desktop {
public:
    // Calls of all kinds share this one list, so a test can compare their order across kinds. It
    // grows until the test clears it.
    std::vector<std::string> log;
    // Set it before the host builds; a later change takes effect once the test calls the host's
    // rescale().
    double scaleValue = 1.0;
    double ratio = 1.0;
    std::map<std::string, std::string> texts; // by file name
    std::optional<std::size_t> focus;
    // The default leaves a half pixel on both axes, (1280 - 471) / 2 = 404.5 and (1024 - 419) / 2
    // = 302.5, so centring also shows which way halves are rounded.
    FrameGeometry frame { .workArea = { 0, 0, 1280, 1024 }, .outer = { 471, 419 } };
    std::vector<ArgbImage> coverage; // what drawCoverage was given
    std::optional<int> quitStatus;
    std::vector<NewChild> children; // what createChild was given
    TickSchedule::Clock::time_point clock {}; // the run's clock, set by the test

    /** The lines that begin with the prefix, and only those. */
    std::vector<std::string> linesOf(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : log) {
            // A backward search that starts at position 0 can match only there, which makes this a
            // prefix test. "show" therefore takes both "show 1" and "show window", and an empty
            // prefix takes every line.
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }

    double scale() const override { return scaleValue; }
    double deviceRatio() const override { return ratio; }
    void createWindow(const WindowDescription& window) override { log.push_back("window " + window.name); }
    void destroyWindow() override { log.push_back("destroy window"); }
    void applyScale(const ScaledWindow& window) override
    {
        log.push_back("scale " + std::to_string(window.client.width) + "x" + std::to_string(window.client.height)
            + " font " + std::to_string(window.fontPixels));
    }
    std::optional<std::string> text(const std::string& file, const std::string&) override
    {
        // The encoding plays no part: the text comes back just as the test stored it, line ends
        // included. A name missing from the map stands for a file that cannot be read.
        const auto found = texts.find(file);
        if (found == texts.end())
            return std::nullopt;
        return found->second;
    }
    void createChild(const NewChild& child) override
    {
        children.push_back(child);
        // A text that has line ends puts them into the entry too, so one entry may span several
        // lines.
        log.push_back("create " + std::to_string(child.index) + " " + describe(child.place)
            + (child.text.empty() ? "" : " text " + child.text));
    }
    void placeChild(std::size_t index, const PixelRect& place) override
    {
        log.push_back("place " + std::to_string(index) + " " + describe(place));
    }
    void showChild(std::size_t index, bool visible) override
    {
        log.push_back(std::string(visible ? "show " : "hide ") + std::to_string(index));
    }
    void stackChildren(const std::vector<std::size_t>& frontToBack) override
    {
        std::string line = "stack";
        for (const std::size_t i : frontToBack) {
            line += ' ';
            line += std::to_string(i);
        }
        log.push_back(line);
    }
    void focusChild(std::size_t index) override
    {
        // Only the field changes. The host hears nothing through focusMoved(), so a test that
        // needs that notice sends it itself.
        focus = index;
        log.push_back("focus " + std::to_string(index));
    }
    std::optional<std::size_t> focusedChild() const override { return focus; }
    void showDrawnItems(const std::vector<AccessibleItem>& items) override
    {
        std::string line = "drawn";
        for (const AccessibleItem& item : items) {
            line += ' ';
            line += std::to_string(item.index);
            // The mark follows the index it belongs to: "drawn 5 hidden 6" says that 5 is hidden
            // and 6 is visible.
            if (!item.visible)
                line += " hidden";
        }
        log.push_back(line);
    }
    TickSchedule::Clock::time_point now() const override { return clock; }
    void startTimer(std::size_t index, std::chrono::milliseconds interval) override
    {
        log.push_back("start " + std::to_string(index) + " every " + std::to_string(interval.count()));
    }
    void stopTimer(std::size_t index) override { log.push_back("stop " + std::to_string(index)); }
    void invalidate(const PixelRect& area) override { log.push_back("invalidate " + describe(area)); }
    void fill(const PixelRect& area, ColourValue colour) override
    {
        // Colours are logged in decimal, so 0x0080C0FF appears as 8438015; tests build their
        // expected lines with std::to_string as well.
        log.push_back("fill " + describe(area) + " " + std::to_string(colour));
    }
    void drawCoverage(const ArgbImage& image) override
    {
        coverage.push_back(image);
        log.push_back("coverage " + describe({ image.left, image.top, image.width, image.height }));
    }
    void drawCaption(const PixelRect& box, const std::string& caption, ColourValue colour) override
    {
        log.push_back("caption " + describe(box) + " " + caption + " " + std::to_string(colour));
    }
    ColourValue systemColour(SystemColour role) const override
    {
        switch (role) {
        case SystemColour::WindowText:
            return windowText;
        case SystemColour::ButtonText:
            return buttonText;
        case SystemColour::ButtonFace:
            return buttonFace;
        case SystemColour::Window:
            return windowColour;
        }
        // Reached only by a role outside the four above; 0 is a value that none of their colours
        // has.
        return 0;
    }
    FrameGeometry frameGeometry() const override { return frame; }
    void showFrameAt(std::optional<PixelPoint> origin) override
    {
        log.push_back(origin ? "show window at " + std::to_string(origin->x) + "," + std::to_string(origin->y)
                             : std::string("show window"));
    }
    void writeErrorLine(const std::string& line) override { log.push_back("line " + line); }
    void showErrorBox(const std::string& caption, const std::string& text) override
    {
        log.push_back("box " + caption + ": " + text);
    }
    void quit(int status) override
    {
        quitStatus = status;
        log.push_back("quit " + std::to_string(status));
    }

    // The four values differ so that a logged line or a pixel tells which role was asked for.
    static constexpr ColourValue windowText = 0x000001;
    static constexpr ColourValue buttonText = 0x000002;
    static constexpr ColourValue buttonFace = 0x000003;
    static constexpr ColourValue windowColour = 0x000004;
};

} // namespace velmora::toolkit::desktop::fixtures
