// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "X11Frame.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace velmora::toolkit::qt {

namespace {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_intern_atom_cookie_t askForAtom(xcb_connection_t* connection, const char* name)
{
    return xcb_intern_atom(connection, false, std::uint16_t(std::strlen(name)), name);
}

xcb_atom_t atom(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie)
{
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property of 32-bit values; none where it is missing or of another format.
Owned<xcb_get_property_reply_t> property(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type, std::uint32_t values)
{
    Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, false, window, name, type, 0, values), nullptr),
        &std::free);
    if (reply && reply->format != 32)
        reply.reset();
    return reply;
}

bool supports(xcb_get_property_reply_t* supported, xcb_atom_t wanted)
{
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported));
    const int count = xcb_get_property_value_length(supported) / 4;
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

std::optional<QMargins> readExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const auto reply = property(connection, window, extents, XCB_ATOM_CARDINAL, 4);
    if (!reply || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // left, right, top, bottom
    const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

// Takes resizing and the resize handle out of the Motif hints that Qt gave the window.
void takeOutResizing(xcb_connection_t* connection, xcb_window_t id, xcb_atom_t hints, xcb_get_property_reply_t* reply)
{
    if (!reply || xcb_get_property_value_length(reply) != 20)
        return;
    // flags, functions, decorations, input mode, status
    std::uint32_t value[5];
    std::memcpy(value, xcb_get_property_value(reply), sizeof value);
    constexpr std::uint32_t givesFunctions = 0x1, givesDecorations = 0x2;
    constexpr std::uint32_t allButThese = 0x1, resize = 0x2, resizeHandle = 0x4;
    // "All but these" would offer what is not listed.
    if ((value[0] & givesFunctions) && !(value[1] & allButThese))
        value[1] &= ~resize;
    if ((value[0] & givesDecorations) && !(value[2] & allButThese))
        value[2] &= ~resizeHandle;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, hints, hints, 32, 5, value);
}

} // namespace

FrameQuestion askForFrame(QWidget& window, bool fixedSize)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return {};
    xcb_connection_t* connection = x11->connection();
    const auto id = xcb_window_t(window.winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return {};
    // Each step's requests sent together, to wait for the server once a step.
    const auto hintsCookie = askForAtom(connection, "_MOTIF_WM_HINTS");
    const auto supportedCookie = askForAtom(connection, "_NET_SUPPORTED");
    const auto requestCookie = askForAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const auto extentsCookie = askForAtom(connection, "_NET_FRAME_EXTENTS");
    const xcb_atom_t hints = atom(connection, hintsCookie);
    const xcb_atom_t supported = atom(connection, supportedCookie);
    const xcb_atom_t request = atom(connection, requestCookie);
    const xcb_atom_t extents = atom(connection, extentsCookie);

    const auto hintsAsked = xcb_get_property(connection, false, id, hints, hints, 0, 5);
    const auto supportedAsked = xcb_get_property(connection, false, screen->root, supported, XCB_ATOM_ATOM, 0, 4096);
    const Owned<xcb_get_property_reply_t> hintsReply(
        xcb_get_property_reply(connection, hintsAsked, nullptr), &std::free);
    Owned<xcb_get_property_reply_t> supportedReply(
        xcb_get_property_reply(connection, supportedAsked, nullptr), &std::free);
    // Before the question, so that the frame asked for is the one the window gets.
    if (fixedSize && hintsReply && hintsReply->format == 32)
        takeOutResizing(connection, id, hints, hintsReply.get());
    if (supportedReply && supportedReply->format != 32)
        supportedReply.reset();
    if (!supportedReply || !supports(supportedReply.get(), request)) {
        xcb_flush(connection);
        return {};
    }

    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, false, screen->root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return { .window = id, .extents = extents };
}

std::optional<QMargins> frameExtents(const FrameQuestion& question)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (question.window == XCB_WINDOW_NONE || !x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    // Qt's reader thread takes the property's notify event, so the answer is polled for; a
    // window manager sets it at once, and one that never does costs this much of the start-up.
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 200ms;
    while (true) {
        if (auto margins = readExtents(connection, question.window, question.extents))
            return margins;
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(100us);
    }
}

} // namespace velmora::toolkit::qt
