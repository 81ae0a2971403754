// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "StaticWindow.h"

#include "EmbeddedFiles.h"

#include <desktop/Host.h>

#include <emscripten/emscripten.h>

#include <map>
#include <span>

namespace velmora::toolkit::web {

namespace {

// The build's own decoder, in Node.js: a code page's text as UTF-8 into `out` where it fits; its
// length in bytes, or -1 where it is not valid.
// NOLINTBEGIN
// clang-format off
EM_JS(int, velmora_static_decode, (const unsigned char* bytes, int size, const char* encoding, char* out, int outSize), {
    var name = new TextDecoder().decode(HEAPU8.subarray(encoding, HEAPU8.indexOf(0, encoding)));
    try {
        var text = new TextDecoder(name, { fatal: true }).decode(HEAPU8.subarray(bytes, bytes + size));
    } catch (error) {
        return -1;
    }
    var encoded = new TextEncoder().encode(text);
    if (encoded.length <= outSize) HEAPU8.set(encoded, out);
    return encoded.length;
});
// clang-format on
// NOLINTEND

// The web font's own name, which the page's HTML gives it, after the system's font of the name.
constexpr const char* fallbackFamily = "Velmora window font";

// The page's browser resolves these itself, as its program would ask it for them.
constexpr ColourValue buttonFace = 0x01000000;
constexpr ColourValue canvasColour = 0x02000000;

std::string css(ColourValue colour)
{
    if (colour == buttonFace)
        return "ButtonFace";
    if (colour == canvasColour)
        return "Canvas";
    return "rgb(" + std::to_string(colour & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + ","
        + std::to_string((colour >> 16) & 0xFF) + ")";
}

std::string escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A text box's text, its lines' trailing blanks written as references: they are the text's own.
std::string escapedText(const std::string& text)
{
    std::string out;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        std::size_t blanks = end;
        while (blanks > start && (text[blanks - 1] == ' ' || text[blanks - 1] == '\t'))
            --blanks;
        out += escaped(text.substr(start, blanks - start));
        for (std::size_t i = blanks; i < end; ++i)
            out += text[i] == ' ' ? "&#32;" : "&#9;";
        if (last)
            return out;
        out += '\n';
        start = end + 1;
    }
}

std::string place(const desktop::PixelRect& box)
{
    return " data-velmora-place=\"" + std::to_string(box.left) + " " + std::to_string(box.top) + " "
        + std::to_string(box.width) + " " + std::to_string(box.height) + "\"";
}

// A CSS string's content, which cannot end the string or the style sheet.
std::string cssString(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '<')
            out += "\\3c ";
        else
            out += c;
    }
    return out;
}

std::string named(const std::string& name, const std::string& description)
{
    std::string out;
    if (!name.empty())
        out += " aria-label=\"" + escaped(name) + "\"";
    if (!description.empty())
        out += " aria-description=\"" + escaped(description) + "\"";
    return out;
}

/** A desktop that keeps what the host makes and paints at rest, and shows nothing. */
class StaticDesktop final : public desktop::Desktop {
public:
    explicit StaticDesktop(ProgramDescription program)
        : host_(std::move(program), *this)
    {
    }

    StaticWindow html()
    {
        host_.build();
        host_.start();
        if (host_.ended() || !window_)
            return {};
        host_.paint({ 0, 0, client_.width, client_.height });
        if (!plain_ || host_.ended())
            return {};
        StaticWindow out;
        // No icon: the program gives the tab its icon when it starts, after the first frame, which in
        // Firefox would otherwise wait for the browser's own handling of the link.
        out.head = "<title>" + escaped(window_->caption) + "</title>\n<meta name=\"description\" content=\""
            + escaped(window_->accessibleDescription) + "\">\n";
        out.head += "<style>\n#velmora { background-color: " + css(window_->backColour)
            + "; font-size: " + std::to_string(fontPixels_) + "px; font-family: \"" + cssString(window_->font.family)
            + "\", \"" + fallbackFamily + "\", serif; }\n" + styles_ + "</style>";
        out.body = "<div id=\"velmora\" hidden role=\"application\""
            + named(window_->caption, window_->accessibleDescription) + " data-velmora-static=\""
            + std::to_string(client_.width) + " " + std::to_string(client_.height) + " " + std::to_string(fontPixels_)
            + " " + (focus_ ? std::to_string(*focus_) : "-1") + "\">\n<div class=\"velmora-static\">" + surface_
            + "</div>\n";
        for (const std::size_t index : backToFront_) {
            const auto child = children_.find(index);
            if (child == children_.end())
                continue;
            const Child& made = child->second;
            out.body += made.start + place(made.place) + (made.visible ? "" : " hidden") + made.rest + "\n";
        }
        out.body += "</div>";
        return out;
    }

    double scale() const override { return 1.0; }
    double deviceRatio() const override { return 1.0; }
    void createWindow(const WindowDescription& window) override { window_ = &window; }
    void destroyWindow() override { window_ = nullptr; }
    void applyScale(const desktop::ScaledWindow& window) override
    {
        client_ = window.client;
        fontPixels_ = window.fontPixels;
    }

    std::optional<std::string> text(const std::string& file, const std::string& encoding) override
    {
        const auto bytes = embeddedFile(file);
        if (bytes.empty())
            return std::nullopt;
        // UTF-8 takes at most three bytes for a character of a code page.
        std::string text(bytes.size() * 3, '\0');
        const int length
            = velmora_static_decode(bytes.data(), int(bytes.size()), encoding.c_str(), text.data(), int(text.size()));
        if (length < 0 || std::size_t(length) > text.size())
            return std::nullopt;
        text.resize(std::size_t(length));
        return text;
    }

    void createChild(const desktop::NewChild& child) override
    {
        const ControlDescription& control = child.control;
        const desktop::AccessibleItem accessible = host_.accessibleItem(child.index);
        Child made { .start = {}, .rest = {}, .place = child.place };
        const std::string index = " class=\"control\" data-index=\"" + std::to_string(child.index) + "\"";
        const std::string common = index + named(accessible.name, accessible.description);
        const std::string rule = "#velmora [data-index=\"" + std::to_string(child.index)
            + "\"] { background-color: " + css(child.background);
        switch (control.kind) {
        case ControlKind::PushButton:
            made.start = "<button type=\"button\"" + common;
            made.rest = ">" + escaped(control.caption) + "</button>";
            styles_ += rule + "; }\n";
            break;
        case ControlKind::TextBox: {
            const desktop::TextBoxKind& kind = child.textBox;
            made.start = "<textarea" + common + (kind.readOnly ? " readonly" : "") + " spellcheck=\"false\" wrap=\""
                + (kind.wrapAtBlanks ? "soft" : "off") + "\"";
            // The parser drops one line break right after the start tag.
            made.rest = ">\n" + escapedText(child.text) + "</textarea>";
            styles_ += rule + "; overflow-y: " + (kind.verticalScrollBar ? "scroll" : "hidden")
                + "; overflow-x: " + (kind.horizontalScrollBar ? "scroll" : "hidden") + "; }\n";
            break;
        }
        case ControlKind::PictureBox:
            // The page's HTML holds the picture under its file's name; the program draws it anew.
            made.start = "<img alt=\"" + escaped(accessible.name) + "\"" + index + named({}, accessible.description)
                + " tabindex=\"-1\" data-velmora-file=\"" + escaped(control.content) + "\"";
            made.rest = ">";
            styles_ += rule + "; }\n";
            break;
        case ControlKind::Timer:
        case ControlKind::Shape:
        case ControlKind::Label:
            return;
        }
        children_[child.index] = std::move(made);
    }

    void placeChild(std::size_t index, const desktop::PixelRect& box) override
    {
        if (const auto child = children_.find(index); child != children_.end())
            child->second.place = box;
    }

    void showChild(std::size_t index, bool visible) override
    {
        if (const auto child = children_.find(index); child != children_.end())
            child->second.visible = visible;
    }

    void stackChildren(const std::vector<std::size_t>& frontToBack) override
    {
        backToFront_.assign(frontToBack.rbegin(), frontToBack.rend());
    }

    void focusChild(std::size_t index) override { focus_ = index; }
    std::optional<std::size_t> focusedChild() const override { return focus_; }
    // The program gives a screen reader what the surface shows; at rest the captions are text.
    void showDrawnItems(const std::vector<desktop::AccessibleItem>&) override { }

    desktop::TickSchedule::Clock::time_point now() const override { return desktop::TickSchedule::Clock::now(); }
    void startTimer(std::size_t, std::chrono::milliseconds) override { }
    void stopTimer(std::size_t) override { }
    void invalidate(const desktop::PixelRect&) override { }

    void fill(const desktop::PixelRect& area, ColourValue colour) override
    {
        // The window's own ground is the window's colour.
        if (area.left <= 0 && area.top <= 0 && area.width >= client_.width && area.height >= client_.height
            && colour == window_->backColour)
            return;
        surface_ += "<div" + place(area) + "></div>";
        styles_ += piece() + " { background-color: " + css(colour) + "; }\n";
    }

    void drawCoverage(const desktop::ArgbImage&) override { plain_ = false; }

    void drawCaption(const desktop::PixelRect& box, const std::string& caption, ColourValue colour) override
    {
        surface_ += "<div" + place(box) + ">" + escaped(caption) + "</div>";
        styles_ += piece() + " { color: " + css(colour) + "; }\n";
    }

    ColourValue systemColour(desktop::SystemColour role) const override
    {
        switch (role) {
        case desktop::SystemColour::WindowText:
        case desktop::SystemColour::ButtonText:
            return 0x000000;
        case desktop::SystemColour::ButtonFace:
            return buttonFace;
        case desktop::SystemColour::Window:
            break;
        }
        return canvasColour;
    }

    desktop::FrameGeometry frameGeometry() const override { return {}; }
    void showFrameAt(std::optional<desktop::PixelPoint>) override { }
    void writeErrorLine(const std::string&) override { }
    void showErrorBox(const std::string&, const std::string&) override { }
    void quit(int) override { }

private:
    // The selector of the surface's piece last written.
    std::string piece() { return "#velmora .velmora-static > :nth-child(" + std::to_string(++pieces_) + ")"; }

    desktop::Host host_;
    int pieces_ = 0;
    std::string styles_;
    const WindowDescription* window_ = nullptr;
    desktop::PixelSize client_;
    int fontPixels_ = 0;
    // A control's tag in two, its place and showing between them.
    struct Child {
        std::string start;
        std::string rest;
        desktop::PixelRect place;
        bool visible = false;
    };
    std::map<std::size_t, Child> children_;
    std::vector<std::size_t> backToFront_;
    std::optional<std::size_t> focus_;
    std::string surface_;
    bool plain_ = true;
};

} // namespace

StaticWindow staticWindow(ProgramDescription program)
{
    StaticDesktop desktop(std::move(program));
    return desktop.html();
}

} // namespace velmora::toolkit::web
