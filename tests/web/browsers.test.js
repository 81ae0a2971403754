// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What docs/web.md says of the oldest browsers that run the page is what MDN's data, emscripten's
// targets and the built module give (oldest_browsers.js), for the emscripten of this build.
'use strict';

const { it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { derive, table, compare, engines } = require('./oldest_browsers');

it('states the oldest Chrome, Firefox and Safari as the page\'s features and its build give them', (t) => {
  const derived = derive({ page: process.env.VELMORA_PAGE, emscriptenRoot: process.env.VELMORA_EMSCRIPTEN,
    wasmOpt: process.env.VELMORA_WASM_OPT });
  const docs = fs.readFileSync(path.join(__dirname, '..', '..', 'docs', 'web.md'), 'utf8');
  assert.ok(docs.includes(table(derived)), `docs/web.md lacks the table as it is now:\n${table(derived)}`);

  // Each Debian release's emscripten and the browsers its code is made for.
  const builds = [...docs.matchAll(/^- emscripten (\S+) \(Debian \d+\): Chrome (\d+), Firefox (\d+), Safari ([\d.]+)/gm)]
    .map(([, version, chrome, firefox, safari]) => ({ version, chrome, firefox, safari }));
  const mine = builds.find((build) => build.version === derived.emscripten.version);
  assert.deepEqual(mine, derived.emscripten, `this build's emscripten ${derived.emscripten.version}`);

  t.diagnostic(`WebAssembly features used: ${derived.wasm.map((w) => w.name).join(', ') || 'none'}`);
  for (const [engine, name] of Object.entries(engines)) {
    const stated = docs.match(new RegExp(`^\\| ${name}[^|]* \\| (\\d+(?:\\.\\d+)?) \\|`, 'm'));
    assert.ok(stated, `no oldest ${name}`);
    const expected = [derived.own[engine], ...builds.map((build) => build[engine])].reduce((a, b) => (compare(a, b) >= 0 ? a : b));
    assert.equal(stated[1], expected, `the oldest ${name}`);
    assert.ok(compare(stated[1], derived.oldest[engine]) >= 0,
      `${name} ${derived.oldest[engine]} needed by this build (${JSON.stringify(derived.wasm)})`);
  }
});
