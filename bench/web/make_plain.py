#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""make_plain.py TEMPLATE OUTPUT TEXT ENCODING PICTURE FONT: a plain page of the benchmarks with its content."""

import base64
import html
import sys


def main(template, output, text, encoding, picture, font):
    with open(text, "rb") as file:
        decoded = file.read().decode(encoding).replace("\r\n", "\n").removesuffix("\n")
    with open(template, encoding="utf-8") as file:
        page = file.read()

    def encoded(path):
        with open(path, "rb") as file:
            return base64.b64encode(file.read()).decode("ascii")

    page = page.replace("@TEXT@", html.escape(decoded, quote=False))
    page = page.replace("@PICTURE@", encoded(picture)).replace("@FONT@", encoded(font))
    with open(output, "w", encoding="utf-8") as file:
        file.write(page)


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
