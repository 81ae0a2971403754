#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""hold_program.py PAGE: the program's script, which the linker writes into the page's
<template id="velmora-program">, held instead in data blocks, scripts of a type that does not run:
its WebAssembly taken out into a block of its own, and each gzipped. The parser reads a block in one
pass, where a template builds a document fragment of the whole, and a page's first frame in
Chromium waits for the parser to end. The page inflates both, and runs the script, once the window
at rest is shown."""

import base64
import gzip
import re
import sys

from seal_policy import rewrite

TEMPLATE = '<template id="velmora-program"><script>'
END = "</script></template>"
MODULE = re.compile(r"data:application/octet-stream;base64,([A-Za-z0-9+/]+=*)")


def packed(data):
    # mtime 0: the page is the same for the same program.
    return base64.b64encode(gzip.compress(data, 9, mtime=0)).decode("ascii")


def held(page):
    start = page.find(TEMPLATE)
    end = page.find(END, start)
    if start < 0 or end < 0 or page.find(TEMPLATE, start + 1) >= 0:
        sys.exit("hold_program: the page has no one program in its template")
    program = page[start + len(TEMPLATE):end]
    modules = MODULE.findall(program)
    if len(modules) != 1:
        sys.exit("hold_program: the program has no one module in it")
    # Still a data: address, so that the program looks for its module nowhere else.
    program = MODULE.sub("data:application/octet-stream;base64,", program)
    return (page[:start] + '<script type="text/plain" id="velmora-module">' + packed(base64.b64decode(modules[0]))
            + "</script>\n" + '<script type="text/plain" id="velmora-program">' + packed(program.encode("utf-8"))
            + "</script>" + page[end + len(END):])


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rewrite(sys.argv[1], held)
