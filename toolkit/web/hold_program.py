#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""hold_program.py PAGE: the program's script, which the linker writes into the page's
<template id="velmora-program">, held instead as a data block, a script of a type that does not
run: the parser reads its text in one pass, where a template builds a document fragment of it,
and the page runs it once the window at rest is shown."""

import sys

TEMPLATE = '<template id="velmora-program"><script>'
END = "</script></template>"
BLOCK = '<script type="text/plain" id="velmora-program">'


def held(page):
    start = page.find(TEMPLATE)
    end = page.find(END, start)
    if start < 0 or end < 0 or page.find(TEMPLATE, start + 1) >= 0:
        sys.exit("hold_program: the page has no one program in its template")
    program = page[start + len(TEMPLATE):end]
    # The parser ends a script's text at the first of these, whatever its type.
    if "</script" in program.lower() or "<!--" in program:
        sys.exit("hold_program: the program's text would end its block early")
    return page[:start] + BLOCK + program + "</script>" + page[end + len(END):]


def main(path):
    with open(path, encoding="utf-8") as file:
        page = file.read()
    with open(path, "w", encoding="utf-8") as file:
        file.write(held(page))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
