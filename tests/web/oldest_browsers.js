// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The oldest Chrome, Firefox and Safari that run the page fully, from MDN's compatibility data
// (@mdn/browser-compat-data, at the lock file's version) for each feature that the page's own code
// and style use, from the browsers that emscripten makes its code for, and from the WebAssembly
// features that the built module uses (binaryen's wasm-opt tells, refusing each one in turn).
// Run alone it prints what docs/web.md says; browsers.test.js checks that the two agree.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const engines = { chrome: 'Chrome', firefox: 'Firefox', safari: 'Safari' };

/**
 * What the page uses, as MDN names it. `without` is what the page does where the feature is
 * missing; the rest it cannot do without. `prefixes` are those the page's style also writes;
 * `needless` names an engine that runs the page fully without the feature, and why.
 */
const features = [
  { key: 'webassembly.api.Module', name: '`WebAssembly.Module`, `WebAssembly.Instance`' },
  { key: 'http.headers.Content-Security-Policy.script-src.wasm-unsafe-eval', name: '`\'wasm-unsafe-eval\'` in the policy',
    needless: { firefox: 'before 102 Firefox does not hold WebAssembly to the policy' } },
  { key: 'javascript.builtins.Promise', name: '`Promise`' },
  { key: 'api.TextDecoder.fatal', name: '`TextDecoder` with `fatal`' },
  { key: 'api.TextEncoder.TextEncoder', name: '`TextEncoder`' },
  { key: 'api.DecompressionStream.DecompressionStream.gzip', name: '`DecompressionStream` with gzip (the module)' },
  { key: 'api.Response.body', name: '`Response.body`' },
  { key: 'api.ReadableStream.pipeThrough', name: '`ReadableStream.pipeThrough`' },
  { key: 'javascript.builtins.TypedArray.slice', name: '`TypedArray.slice`' },
  { key: 'api.ImageData.ImageData', name: '`new ImageData`' },
  { key: 'api.CanvasRenderingContext2D.imageSmoothingEnabled', name: '`imageSmoothingEnabled` (the picture)' },
  { key: 'api.Window.matchMedia', name: '`matchMedia`' },
  { key: 'api.MediaQueryList.addListener', name: '`MediaQueryList.addListener`' },
  { key: 'api.Node.isConnected', name: '`Node.isConnected`' },
  { key: 'api.HTMLElement.focus.options_preventScroll_parameter', name: '`focus({ preventScroll })`' },
  { key: 'css.properties.user-select', name: '`user-select`', prefixes: ['-webkit-'] },
  { key: 'css.properties.touch-action.manipulation', name: '`touch-action: manipulation`' },
  { key: 'css.properties.box-shadow', name: '`box-shadow` (the edges)' },
  { key: 'javascript.builtins.Math.trunc', name: '`Math.trunc`' },
  { key: 'api.queueMicrotask', name: '`queueMicrotask`', without: 'a promise' },
  { key: 'api.HTMLImageElement.decode', name: '`HTMLImageElement.decode`', without: 'the picture\'s load' },
  { key: 'api.MediaQueryList.EventTarget_inheritance', name: '`MediaQueryList.addEventListener`',
    without: '`addListener`' },
  { key: 'api.TextMetrics.fontBoundingBoxAscent', name: '`TextMetrics.fontBoundingBoxAscent`',
    without: 'the ascent measured in the page' },
  { key: 'api.FontFace.FontFace', name: '`FontFace`', without: 'the system\'s window font' },
  { key: 'api.HTMLDialogElement.showModal', name: '`<dialog>` with `showModal`', without: 'a box of the page\'s own' },
  { key: 'api.HTMLElement.inert', name: '`inert`', without: 'the dialog\'s or the page\'s own modality' },
  { key: 'javascript.builtins.Uint8Array.fromBase64', name: '`Uint8Array.fromBase64`', without: '`atob`' },
  { key: 'css.properties.image-rendering.pixelated', name: '`image-rendering: pixelated`',
    without: 'the picture at rest smoothed until the program draws it' },
  { key: 'api.Element.closest', name: '`Element.closest`', without: 'no press kept before the program runs' },
];

// binaryen's names of the WebAssembly features past the first version, and MDN's.
const wasmFeatures = {
  'sign-ext': 'webassembly.sign-extension-operations',
  'mutable-globals': null,
  'nontrapping-float-to-int': 'webassembly.non-trapping-float-to-int-conversions',
  'bulk-memory': 'webassembly.bulk-memory-operations',
  multivalue: 'webassembly.multi-value',
  'reference-types': 'webassembly.reference-types',
  simd: 'webassembly.fixed-width-SIMD',
  threads: 'webassembly.threads-and-atomics',
  'exception-handling': 'webassembly.exception-handling',
  'tail-call': 'webassembly.tail-calls',
};

/** A version as numbers to compare; Infinity for none. */
function parse(version) {
  if (typeof version !== 'string' || !/^≤?\d/.test(version)) return [Infinity];
  return version.replace('≤', '').split('.').map(Number);
}
const compare = (a, b) => {
  const [x, y] = [parse(a), parse(b)];
  for (let i = 0; i < Math.max(x.length, y.length); ++i) {
    if ((x[i] || 0) !== (y[i] || 0)) return (x[i] || 0) < (y[i] || 0) ? -1 : 1;
  }
  return 0;
};
const later = (a, b) => (compare(a, b) >= 0 ? a : b);

/** The first version of an engine that has the feature whole, as the page writes it. */
function firstVersion(bcd, key, engine, prefixes = []) {
  const compat = key.split('.').reduce((node, part) => node && node[part], bcd);
  if (!compat || !compat.__compat) throw new Error(`MDN has no ${key}`);
  const support = [].concat(compat.__compat.support[engine] || []);
  let first = null;
  for (const entry of support) {
    if (entry.flags || entry.partial_implementation || entry.version_removed || entry.alternative_name) continue;
    if (entry.prefix && !prefixes.includes(entry.prefix)) continue;
    if (parse(entry.version_added)[0] === Infinity) continue;
    const version = entry.version_added.replace('≤', '');
    if (!first || compare(version, first) < 0) first = version;
  }
  return first;
}

/** The browsers emscripten makes its code for, as its settings give them. */
function emscriptenTargets(root) {
  const settings = fs.readFileSync(path.join(root, 'src', 'settings.js'), 'utf8');
  const setting = (name) => Number(settings.match(new RegExp(`^var ${name} = (\\d+);`, 'm'))[1]);
  const safari = setting('MIN_SAFARI_VERSION');
  const version = fs.readFileSync(path.join(root, 'emscripten-version.txt'), 'utf8').match(/\d+\.\d+\.\d+/)[0];
  return { version, chrome: String(setting('MIN_CHROME_VERSION')), firefox: String(setting('MIN_FIREFOX_VERSION')),
    safari: [Math.floor(safari / 10000), Math.floor(safari / 100) % 100, safari % 100].join('.').replace(/(\.0)+$/, '') };
}

/** The WebAssembly features past the first version that the page's module uses. */
function moduleFeatures(page, wasmOpt) {
  const html = fs.readFileSync(page, 'utf8');
  // Gzipped in a block of its own.
  const packed = html.match(/<script type="text\/plain" id="velmora-module">([A-Za-z0-9+/=]+)<\/script>/)[1];
  const file = path.join(fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'velmora-wasm-')), 'page.wasm');
  fs.writeFileSync(file, require('node:zlib').gunzipSync(Buffer.from(packed, 'base64')));
  try {
    const names = Object.keys(wasmFeatures);
    const takes = (allowed) => {
      try {
        execFileSync(wasmOpt, ['--mvp-features', ...allowed.map((name) => `--enable-${name}`), file, '-o', '/dev/null'],
          { stdio: 'ignore' });
        return true;
      } catch (error) {
        return false;
      }
    };
    if (!takes(names)) throw new Error(`the module uses a WebAssembly feature beyond ${names.join(', ')}`);
    // A feature is used where the module is refused with every other one allowed.
    return names.filter((name) => !takes(names.filter((other) => other !== name)));
  } finally {
    fs.rmSync(path.dirname(file), { recursive: true, force: true });
  }
}

function derive({ page, emscriptenRoot, wasmOpt }) {
  const bcd = require('@mdn/browser-compat-data');
  const rows = features.map((feature) => ({ ...feature,
    first: Object.fromEntries(Object.keys(engines).map((e) => [e, firstVersion(bcd, feature.key, e, feature.prefixes)])) }));
  const own = {};
  for (const engine of Object.keys(engines)) {
    own[engine] = rows.filter((row) => !row.without && !(row.needless && row.needless[engine]))
      .map((row) => row.first[engine]).reduce(later);
  }
  const emscripten = emscriptenTargets(emscriptenRoot);
  const used = moduleFeatures(page, wasmOpt);
  const wasm = used.map((name) => ({ name, first: wasmFeatures[name] && Object.fromEntries(Object.keys(engines)
    .map((e) => [e, firstVersion(bcd, wasmFeatures[name], e)])) }));
  const oldest = {};
  for (const engine of Object.keys(engines)) {
    oldest[engine] = [own[engine], emscripten[engine], ...wasm.filter((w) => w.first).map((w) => w.first[engine])]
      .reduce(later);
  }
  return { bcdVersion: bcd.__meta.version, rows, own, emscripten, wasm, oldest };
}

/** The table of docs/web.md: each feature and the first Chrome, Firefox and Safari that have it. */
function table({ bcdVersion, rows, own }) {
  const lines = [`| feature (MDN's data ${bcdVersion}) | Chrome | Firefox | Safari | in its place |`,
    '|---|---|---|---|---|'];
  for (const row of rows) {
    const cell = (engine) => (row.first[engine] || 'no')
      + (row.needless && row.needless[engine] ? ' (not needed)' : '');
    lines.push(`| ${row.name} | ${cell('chrome')} | ${cell('firefox')} | ${cell('safari')} | `
      + `${row.without || '–'} |`);
  }
  lines.push(`| **the page's own code** | **${own.chrome}** | **${own.firefox}** | **${own.safari}** | |`);
  return lines.join('\n');
}

module.exports = { derive, table, compare, engines };

if (require.main === module) {
  const derived = derive({ page: process.env.VELMORA_PAGE || 'build-web/app/velmora.html',
    emscriptenRoot: process.env.VELMORA_EMSCRIPTEN || '/usr/share/emscripten',
    wasmOpt: process.env.VELMORA_WASM_OPT || 'wasm-opt' });
  console.log(table(derived));
  const e = derived.emscripten;
  console.log(`\nemscripten ${e.version}'s code: Chrome ${e.chrome}, Firefox ${e.firefox}, Safari ${e.safari}`);
  console.log(`WebAssembly features the module uses: ${derived.wasm.map((w) => w.name).join(', ') || 'none past 1.0'}`);
  console.log(`The oldest that run this build fully: ${Object.entries(engines)
    .map(([k, name]) => `${name} ${derived.oldest[k]}`).join(', ')}`);
}
