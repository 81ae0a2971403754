# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""An X display that forwards to a real one but answers that an extension is not there: the X
server of a desktop without, say, the keyboard extension, which Xvfb cannot be started without."""

import os
import socket
import struct
import threading

SOCKETS = "/tmp/.X11-unix"
QUERY_EXTENSION = 98
GENERIC_EVENT = 35


def _padded(n):
    return (n + 3) & ~3


class _Stream:
    """One direction of a connection, read a packet at a time. File descriptors are not passed on,
    so a client must not send any: Qt's shared-memory images need QT_XCB_NO_MITSHM=1."""

    def __init__(self, source, sink):
        self.source, self.sink = source, sink
        self.buffer = b""

    def read(self, n):
        while len(self.buffer) < n:
            data = self.source.recv(65536)
            if not data:
                raise EOFError
            self.buffer += data
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def write(self, data):
        self.sink.sendall(data)


class HidingProxy:
    """Listens as display :N and hides the named extension from every client of the real display."""

    def __init__(self, real_display, hidden="XKEYBOARD"):
        self.real = os.path.join(SOCKETS, "X" + real_display.lstrip(":").split(".")[0])
        self.hidden = hidden.encode()
        number = next(n for n in range(120, 200)
                      if not os.path.exists(os.path.join(SOCKETS, f"X{n}")) and not os.path.exists(f"/tmp/.X{n}-lock"))
        self.path = os.path.join(SOCKETS, f"X{number}")
        self.display = f":{number}"
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.path)
        self.listener.listen(8)
        threading.Thread(target=self._accept, daemon=True).start()

    def close(self):
        self.listener.close()
        os.unlink(self.path)

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.connect(self.real)
            hidden_replies = set()
            lock = threading.Lock()
            threading.Thread(target=self._requests, args=(client, server, hidden_replies, lock), daemon=True).start()
            threading.Thread(target=self._replies, args=(server, client, hidden_replies, lock), daemon=True).start()

    def _requests(self, client, server, hidden_replies, lock):
        stream = _Stream(client, server)
        try:
            setup = stream.read(12)
            self.order = "<" if setup[0:1] == b"l" else ">"
            name_length, data_length = struct.unpack(self.order + "HH", setup[6:10])
            stream.write(setup + stream.read(_padded(name_length) + _padded(data_length)))
            sequence = 0
            while True:
                header = stream.read(4)
                length = struct.unpack(self.order + "H", header[2:4])[0]
                if length == 0:  # BIG-REQUESTS: the length follows
                    extended = stream.read(4)
                    body = extended + stream.read(4 * struct.unpack(self.order + "I", extended)[0] - 8)
                else:
                    body = stream.read(4 * length - 4)
                sequence = (sequence + 1) & 0xFFFF
                if header[0] == QUERY_EXTENSION:
                    name_length = struct.unpack(self.order + "H", body[0:2])[0]
                    if body[4:4 + name_length] == self.hidden:
                        with lock:
                            hidden_replies.add(sequence)
                stream.write(header + body)
        except (EOFError, OSError):
            pass
        finally:
            server.close()

    def _replies(self, server, client, hidden_replies, lock):
        stream = _Stream(server, client)
        try:
            head = stream.read(8)
            stream.write(head + stream.read(4 * struct.unpack(self.order + "H", head[6:8])[0]))
            while True:
                packet = bytearray(stream.read(32))
                kind = packet[0] & 0x7F
                if kind == 1 or kind == GENERIC_EVENT:
                    packet += stream.read(4 * struct.unpack(self.order + "I", packet[4:8])[0])
                if kind == 1:
                    sequence = struct.unpack(self.order + "H", packet[2:4])[0]
                    with lock:
                        hide = sequence in hidden_replies
                        hidden_replies.discard(sequence)
                    if hide:
                        packet[8:12] = bytes(4)  # not present, no opcode, no events, no errors
                stream.write(bytes(packet))
        except (EOFError, OSError):
            pass
        finally:
            client.close()
