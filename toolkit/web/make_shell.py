#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""make_shell.py SHELL OUTPUT FONT HEAD WINDOW PICTURES...: the page's shell with its web font, its
window at rest (what goes in the head, what in the body) and its pictures in its HTML, so that the browser shows the window before the program runs.
A picture of the window goes into its place there, any other beside it."""

import base64
import html
import os
import sys

TYPES = {".jpg": "image/jpeg", ".jpeg": "image/jpeg", ".png": "image/png", ".gif": "image/gif"}


def encoded(path):
    with open(path, "rb") as file:
        return base64.b64encode(file.read()).decode("ascii")


def main(shell, output, font, head, window, *pictures):
    with open(head, encoding="utf-8") as file:
        head = file.read().strip()
    with open(window, encoding="utf-8") as file:
        window = file.read().strip()
    images = []
    for picture in pictures:
        kind = TYPES.get(os.path.splitext(picture)[1].lower())
        if kind:
            name = html.escape(os.path.basename(picture))
            source = f'src="data:{kind};base64,{encoded(picture)}"'
            placed = f'data-velmora-file="{name}"'
            if placed in window:
                window = window.replace(placed, f"{placed} {source}", 1)
            else:
                images.append(f'<img {placed} hidden alt="" {source}>')
    with open(shell, encoding="utf-8") as file:
        page = file.read()
    page = page.replace("@VELMORA_HEAD@", head).replace("@VELMORA_WINDOW@", window).replace("@VELMORA_PICTURES@", "\n".join(images))
    page = page.replace("@VELMORA_FONT@", encoded(font))
    with open(output, "w", encoding="utf-8") as file:
        file.write(page)


if __name__ == "__main__":
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
