#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""set-summary.py PACKAGE SECONDS CODE: sets a Windows Installer package's summary information
that no two builds would share: its times (created, last saved, last printed) to SECONDS since
1970, the build's SOURCE_DATE_EPOCH, and its package code to CODE. wixl writes the time it ran and
a random package code."""

import struct
import sys

import olefile

STREAM = "\x05SummaryInformation"
TIMES = {11, 12, 13}  # PID_LASTPRINTED, PID_CREATE_DTM, PID_LASTSAVE_DTM
PACKAGE_CODE = 9  # PID_REVNUMBER
VT_LPSTR, VT_FILETIME = 30, 64
# FILETIME counts 100 ns steps from 1601.
FILETIME_1970 = 116444736000000000


def main(path, seconds, code):
    braced = b"{" + code.upper().encode("ascii") + b"}"
    filetime = FILETIME_1970 + int(seconds) * 10_000_000
    with olefile.OleFileIO(path, write_mode=True) as package:
        data = bytearray(package.openstream(STREAM).read())
        # A property set: its header, then the first section's offset after its format id.
        section = struct.unpack_from("<I", data, 44)[0]
        count = struct.unpack_from("<I", data, section + 4)[0]
        changed = set()
        for i in range(count):
            pid, offset = struct.unpack_from("<II", data, section + 8 + 8 * i)
            kind = struct.unpack_from("<I", data, section + offset)[0]
            if pid in TIMES and kind == VT_FILETIME:
                struct.pack_into("<Q", data, section + offset + 4, filetime)
                changed.add("time")
            elif pid == PACKAGE_CODE and kind == VT_LPSTR:
                # A counted string with its terminating zero, the stream's size kept.
                length = struct.unpack_from("<I", data, section + offset + 4)[0]
                if length != len(braced) + 1:
                    sys.exit(f"{path}: a package code of {length} bytes")
                data[section + offset + 8:section + offset + 8 + length] = braced + b"\0"
                changed.add("code")
        if changed != {"time", "code"}:
            sys.exit(f"{path}: the summary information lacks its times or its package code")
        package.write_stream(STREAM, bytes(data))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: set-summary.py PACKAGE SECONDS CODE")
    sys.exit(main(*sys.argv[1:]))
