#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Velmora developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""make_served.py PAGE FOLDER NAME DESCRIPTION THEME ICON...: the folder for a web server. The page
as index.html, which names its web app manifest and keeps itself with a service worker; the
manifest; the worker, whose version is a digest of what it keeps; and the icons (NAME-SIZE.png or
.svg)."""

import base64
import hashlib
import html
import json
import os
import re
import shutil
import sys

from seal_policy import sealed

# The page's own policy, with its manifest, its icons and its worker from its own folder.
POLICY = ("default-src 'none'; script-src 'wasm-unsafe-eval'; style-src 'unsafe-inline'; "
          "img-src data: 'self'; connect-src 'self'; manifest-src 'self'; worker-src 'self'; form-action 'none'")

# After the window has shown: the worker does not compete with the program for the first frame.
REGISTRATION = """<script>
if ('serviceWorker' in navigator) {
  addEventListener('load', function() {
    navigator.serviceWorker.register('service-worker.js').catch(function() {});
  });
}
</script>
"""

WORKER = """// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Keeps the page and its manifest so that it opens with the network gone. The network first: a new
// version served is the one taken, and kept in place of the old.
'use strict';

const cacheName = 'velmora-@VERSION@';
const files = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

// Other versions' files go, once this version is the one that answers.
const tidy = () => caches.keys()
  .then((keys) => Promise.all(keys.filter((key) => key.startsWith('velmora-') && key !== cacheName)
    .map((key) => caches.delete(key))));

self.addEventListener('activate', (event) => {
  event.waitUntil(tidy().then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      // Kept only while this version's files are: a newer version has removed them.
      const copy = response.clone();
      event.waitUntil(caches.has(cacheName)
        .then((current) => current && caches.open(cacheName).then((cache) => cache.put(request, copy))));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true })
    .then((kept) => kept || (request.mode === 'navigate' ? caches.match('./') : Response.error()))));
});
"""


def main(page, folder, name, description, theme, *icons):
    with open(page, encoding="utf-8") as file:
        text = file.read()
    policy = re.compile(r'(<meta http-equiv="Content-Security-Policy" content=")[^"]*(">)')
    if not policy.search(text):
        sys.exit("make_served: the page has no policy of its own")
    text = policy.sub(lambda match: match.group(1) + POLICY + match.group(2), text, count=1)
    # The icon in the head from the start: a served page without one when it has loaded is one that
    # the browser asks the server's /favicon.ico for.
    scalable = [icon for icon in icons if icon.endswith(".svg")]
    if not scalable:
        sys.exit("make_served: no scalable icon for the page's head")
    with open(scalable[0], "rb") as file:
        link = ('<link rel="icon" type="image/svg+xml" href="data:image/svg+xml;base64,'
                + base64.b64encode(file.read()).decode("ascii") + '">\n')
    text = text.replace("</title>\n", "</title>\n" + link + "<link rel=\"manifest\" href=\"velmora.webmanifest\">\n"
                        f"<meta name=\"theme-color\" content=\"{html.escape(theme)}\">\n", 1)
    text = sealed(text.replace("</body>", REGISTRATION + "</body>", 1))

    os.makedirs(os.path.join(folder, "icons"), exist_ok=True)
    entries = []
    kept = ["./", "velmora.webmanifest"]
    for icon in icons:
        base = os.path.basename(icon)
        shutil.copyfile(icon, os.path.join(folder, "icons", base))
        size = re.search(r"-(\d+)\.png$", base)
        entries.append({"src": f"icons/{base}", "sizes": f"{size.group(1)}x{size.group(1)}" if size else "any",
                        "type": "image/png" if size else "image/svg+xml", "purpose": "any"})
        kept.append(f"icons/{base}")
    manifest = {
        "name": name,
        "short_name": name,
        "description": description,
        "lang": "bg",
        "dir": "ltr",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "theme_color": theme,
        "background_color": theme,
        "icons": entries,
    }
    manifest_text = json.dumps(manifest, ensure_ascii=False, indent=2) + "\n"

    digest = hashlib.sha256(text.encode("utf-8") + manifest_text.encode("utf-8"))
    for icon in icons:
        with open(icon, "rb") as file:
            digest.update(file.read())
    worker = WORKER.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(kept))
    for base, content in (("index.html", text), ("velmora.webmanifest", manifest_text),
                          ("service-worker.js", worker)):
        with open(os.path.join(folder, base), "w", encoding="utf-8") as file:
            file.write(content)


if __name__ == "__main__":
    if len(sys.argv) < 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
