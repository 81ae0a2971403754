#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""subset_font.py FONT OUTPUT.woff2 ENCODING TEXT...: the font cut down to what the window can show,
the letters of its texts and of the toolkit's own messages, as a web font."""

import sys

from fontTools import subset


def main(font, output, encoding, *texts):
    # Printable ASCII, the Cyrillic letters and the punctuation of Bulgarian typesetting: every
    # caption and report of the toolkit, whatever the texts say.
    characters = set(range(0x20, 0x7F)) | set(range(0x400, 0x460)) | {0xA0, 0xAB, 0xBB, 0x2116}
    characters |= set(range(0x2010, 0x2027))
    for path in texts:
        with open(path, "rb") as file:
            characters |= {ord(c) for c in file.read().decode(encoding) if c.isprintable()}
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False
    options.desubroutinize = True
    options.layout_features = ["kern", "liga"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    loaded = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(characters))
    subsetter.subset(loaded)
    subset.save_font(loaded, output, options)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
