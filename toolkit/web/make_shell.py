#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""make_shell.py SHELL OUTPUT FONT PICTURES...: the page's shell with its web font and pictures in
its HTML, so that the browser loads and decodes them while it parses and compiles the rest."""

import base64
import html
import os
import sys

TYPES = {".jpg": "image/jpeg", ".jpeg": "image/jpeg", ".png": "image/png", ".gif": "image/gif"}


def encoded(path):
    with open(path, "rb") as file:
        return base64.b64encode(file.read()).decode("ascii")


def main(shell, output, font, *pictures):
    images = []
    for picture in pictures:
        kind = TYPES.get(os.path.splitext(picture)[1].lower())
        if kind:
            name = html.escape(os.path.basename(picture))
            images.append(f'<img data-velmora-file="{name}" hidden alt="" src="data:{kind};base64,{encoded(picture)}">')
    with open(shell, encoding="utf-8") as file:
        page = file.read()
    page = page.replace("@VELMORA_PICTURES@", "\n".join(images)).replace("@VELMORA_FONT@", encoded(font))
    with open(output, "w", encoding="utf-8") as file:
        file.write(page)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
