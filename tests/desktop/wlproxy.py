# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A Wayland display that forwards to a real one and reads what the client asks of its
toplevel from the wire: the messages themselves, as the protocol numbers them, whatever any
library's debug output makes of them."""

import array
import os
import socket
import struct
import threading

# Requests and events by their opcodes in the stable protocols (wayland.xml, xdg-shell.xml).
DISPLAY_GET_REGISTRY = 1
REGISTRY_BIND = 0
WM_BASE_GET_XDG_SURFACE = 2
XDG_SURFACE_GET_TOPLEVEL, XDG_SURFACE_SET_WINDOW_GEOMETRY = 1, 3
TOPLEVEL_REQUESTS = {2: "set_title", 3: "set_app_id", 7: "set_max_size", 8: "set_min_size"}
TOPLEVEL_CONFIGURE = 0
SURFACE_COMMIT = 6


def _string(body, at=0):
    length = struct.unpack_from("=I", body, at)[0]
    text = body[at + 4:at + 4 + max(length - 1, 0)].decode(errors="replace")
    return text, at + 4 + ((length + 3) & ~3)


class _Client:
    """What one client asked: each message as (direction, interface, message, arguments)."""

    def __init__(self):
        self.interfaces = {1: "wl_display"}
        self.surface_of = {}  # xdg_surface id: wl_surface id
        self.messages = []
        self.lock = threading.Lock()

    def request(self, sender, opcode, body):
        kind = self.interfaces.get(sender)
        if kind == "wl_display" and opcode == DISPLAY_GET_REGISTRY:
            self.interfaces[struct.unpack_from("=I", body)[0]] = "wl_registry"
        elif kind == "wl_registry" and opcode == REGISTRY_BIND:
            interface, at = _string(body, 4)
            _, new_id = struct.unpack_from("=II", body, at)
            self.interfaces[new_id] = interface
        elif kind == "xdg_wm_base" and opcode == WM_BASE_GET_XDG_SURFACE:
            new_id, surface = struct.unpack_from("=II", body)
            self.interfaces[new_id] = "xdg_surface"
            self.surface_of[new_id] = surface
            self.interfaces[surface] = "wl_surface"
        elif kind == "xdg_surface" and opcode == XDG_SURFACE_GET_TOPLEVEL:
            self.interfaces[struct.unpack_from("=I", body)[0]] = "xdg_toplevel"
        elif kind == "xdg_surface" and opcode == XDG_SURFACE_SET_WINDOW_GEOMETRY:
            self.note(True, kind, "set_window_geometry", struct.unpack_from("=iiii", body))
        elif kind == "xdg_toplevel" and opcode in TOPLEVEL_REQUESTS:
            name = TOPLEVEL_REQUESTS[opcode]
            self.note(True, kind, name, (_string(body)[0],) if opcode in (2, 3) else struct.unpack_from("=ii", body))
        elif kind == "wl_surface" and opcode == SURFACE_COMMIT and sender in self.surface_of.values():
            self.note(True, kind, "commit", ())

    def event(self, sender, opcode, body):
        if self.interfaces.get(sender) == "xdg_toplevel" and opcode == TOPLEVEL_CONFIGURE:
            self.note(False, "xdg_toplevel", "configure", struct.unpack_from("=ii", body))

    def note(self, sent, interface, message, arguments):
        with self.lock:
            self.messages.append((sent, interface, message, tuple(arguments)))


class _Direction:
    """One direction of a connection: bytes and the descriptors that come with them are passed
    on as they come; the bytes are also cut into messages."""

    def __init__(self, source, sink, handle):
        self.source, self.sink, self.handle = source, sink, handle
        self.buffer = b""

    def run(self):
        fds = array.array("i")
        try:
            while True:
                data, ancillary, _, _ = self.source.recvmsg(65536, socket.CMSG_SPACE(28 * fds.itemsize))
                if not data:
                    break
                passed = []
                for level, kind, payload in ancillary:
                    if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                        passed += array.array("i", payload[:len(payload) - len(payload) % fds.itemsize])
                control = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array("i", passed))] if passed else []
                self.sink.sendmsg([data], control)
                for fd in passed:
                    os.close(fd)
                self.buffer += data
                while len(self.buffer) >= 8:
                    sender, word = struct.unpack_from("=II", self.buffer)
                    size = word >> 16
                    if size < 8 or len(self.buffer) < size:
                        break
                    self.handle(sender, word & 0xFFFF, self.buffer[8:size])
                    self.buffer = self.buffer[size:]
        except OSError:
            pass
        finally:
            for end in (self.source, self.sink):
                try:
                    end.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass


class ProtocolProxy:
    """Listens as WAYLAND_DISPLAY `name` in the runtime folder and passes each client on to the
    real display; messages() gives what the clients asked of their toplevels, in order."""

    def __init__(self, runtime, real, name="wayland-velmora-proxy"):
        self.real = os.path.join(runtime, real)
        self.path = os.path.join(runtime, name)
        self.name = name
        self.clients = []
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.path)
        self.listener.listen(4)
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.connect(self.real)
            seen = _Client()
            self.clients.append(seen)
            threading.Thread(target=_Direction(client, server, seen.request).run, daemon=True).start()
            threading.Thread(target=_Direction(server, client, seen.event).run, daemon=True).start()

    def messages(self):
        found = []
        for client in self.clients:
            with client.lock:
                found += client.messages
        return found

    def close(self):
        self.listener.close()
        try:
            os.unlink(self.path)
        except FileNotFoundError:
            pass
