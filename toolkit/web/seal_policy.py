#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""seal_policy.py PAGE: the page's scripts named in its content security policy by their digests in
place of 'unsafe-inline', so that no script but the page's own runs: no injected one, and no event
handler attribute. The program, held gzipped (hold_program.py), is named as it runs, inflated."""

import base64
import gzip
import hashlib
import re
import sys

SCRIPTS = re.compile(r"<script( type=\"text/plain\" id=\"velmora-program\")?>(.*?)</script>", re.DOTALL)
POLICY = re.compile(r'(<meta http-equiv="Content-Security-Policy" content="[^"]*script-src )([^;"]*)')


def sealed(page):
    def digest(held, script):
        text = gzip.decompress(base64.b64decode(script)) if held else script.encode("utf-8")
        return "'sha256-" + base64.b64encode(hashlib.sha256(text).digest()).decode("ascii") + "'"

    digests = " ".join(digest(*script) for script in SCRIPTS.findall(page))
    sources = lambda match: match.group(1) + " ".join(
        [digests] + [s for s in match.group(2).split() if s != "'unsafe-inline'" and not s.startswith("'sha256-")])
    text, count = POLICY.subn(sources, page, count=1)
    if count != 1:
        sys.exit("seal_policy: the page has no script-src in its policy")
    return text


def rewrite(path, change):
    """The page at path, changed in place."""
    with open(path, encoding="utf-8") as file:
        page = file.read()
    with open(path, "w", encoding="utf-8") as file:
        file.write(change(page))


def main(path):
    rewrite(path, sealed)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
