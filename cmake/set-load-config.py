#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""set-load-config.py PROGRAM: points the load configuration entry of a PE program's data
directory at its .lcfg section, whose first four bytes give the structure's size. GNU ld up to
2.40 leaves that entry empty whatever the program defines."""

import struct
import sys

LOAD_CONFIG = 10


def main(path):
    with open(path, "r+b") as program:
        image = bytearray(program.read())
        header = struct.unpack_from("<I", image, 0x3C)[0]
        if image[header:header + 4] != b"PE\0\0":
            sys.exit(f"{path}: not a PE program")
        sections, optional_size = struct.unpack_from("<H12xH", image, header + 6)
        optional = header + 24
        magic = struct.unpack_from("<H", image, optional)[0]
        directories = optional + (112 if magic == 0x20B else 96)
        table = optional + optional_size
        for i in range(sections):
            entry = table + 40 * i
            name = image[entry:entry + 8].rstrip(b"\0")
            address, raw_offset = struct.unpack_from("<I", image, entry + 12)[0], struct.unpack_from("<I", image, entry + 20)[0]
            if name == b".lcfg":
                size = struct.unpack_from("<I", image, raw_offset)[0]
                struct.pack_into("<II", image, directories + 8 * LOAD_CONFIG, address, size)
                program.seek(0)
                program.write(image)
                return 0
    sys.exit(f"{path}: no .lcfg section")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
