// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Older and narrower engines, in both browsers: a feature taken away before the page loads. Where
// the page has a fallback, the window is the same as with the feature; where it has none, the
// window's place says what is missing. Never a blank page.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launchChromium, launchFirefox, pageUrl } = require('./browser');

const explanation = new TextDecoder('windows-1251')
  .decode(fs.readFileSync(path.join(process.env.VELMORA_CONTENT_DIR, 'explanation.txt'))).replace(/\r\n/g, '\n');

// What the page shows, read in it: its state, the message in the window's place, the text box, the
// picture and a digest of the surface.
function shownInPage() {
  const canvas = document.querySelector('#velmora canvas');
  const missing = document.getElementById('velmora-missing');
  let digest = null;
  let dark = 0;
  if (canvas && canvas.width) {
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    digest = 2166136261;
    for (let i = 0; i < data.length; ++i) digest = Math.imul(digest ^ data[i], 16777619) >>> 0;
    // The title label's caption: dark pixels in its box.
    const label = canvas.getContext('2d').getImageData(128, 0, 225, 25).data;
    for (let i = 0; i < label.length; i += 4) if (label[i] < 96 && label[i + 1] < 96 && label[i + 2] < 96) ++dark;
  }
  // The arrow's outline: dark pixels in the picture box.
  const picture = document.querySelector('#velmora canvas.control');
  let outline = 0;
  if (picture && picture.width && !picture.hidden) {
    const data = picture.getContext('2d').getImageData(0, 0, picture.width, picture.height).data;
    for (let i = 0; i < data.length; i += 4) if (data[i] < 96 && data[i + 1] < 96 && data[i + 2] < 96) ++outline;
  }
  const box = missing && missing.getBoundingClientRect();
  return {
    state: document.documentElement.dataset.state,
    missing: missing && { text: missing.textContent, seen: box.width > 200 && box.height > 100
      && getComputedStyle(missing).visibility === 'visible' },
    text: document.querySelector('#velmora textarea') && document.querySelector('#velmora textarea').value,
    picture: outline > 100,
    digest,
    dark,
    listened: window.velmoraListened || 0,
  };
}

const runs = (shown) => shown.state === 'shown' && shown.text === explanation && shown.picture && shown.dark > 40;

const stillLoading = 'Object.defineProperty(HTMLImageElement.prototype, \'complete\', { get() { return false; } });';

const cases = [
  { what: 'the caption\'s ascent without TextMetrics.fontBoundingBoxAscent (Firefox 115)',
    init: 'delete TextMetrics.prototype.fontBoundingBoxAscent;', same: true },
  { what: 'queueMicrotask taken by a promise (Safari 12)', init: 'delete window.queueMicrotask;', same: true, start: true },
  // A picture that the page's HTML has not loaded yet when the window is made.
  { what: 'a picture still loading, drawn once decoded', init: stillLoading, same: true },
  { what: 'a picture\'s decode() taken by its load (Safari 11)',
    init: `${stillLoading} delete HTMLImageElement.prototype.decode;`, same: true },
  { what: 'a media query\'s change by addListener (Safari 13)',
    init: `Object.defineProperty(MediaQueryList.prototype, 'addEventListener', { value: undefined });
      const add = MediaQueryList.prototype.addListener;
      MediaQueryList.prototype.addListener = function(listener) {
        window.velmoraListened = (window.velmoraListened || 0) + 1;
        return add.call(this, listener);
      };`, same: true, listened: true },
  { what: 'Windows-1251 decoded by the page\'s own table',
    init: `const Decoder = TextDecoder;
      window.TextDecoder = function(label, options) {
        if (/1251/.test(label)) throw new RangeError('unsupported encoding');
        return new Decoder(label, options);
      };`, same: true },
  { what: 'no FontFace: the system\'s window font', init: 'delete window.FontFace;', start: true },
  { what: 'no WebAssembly (Chromium --jitless, managed browsers)', init: 'delete window.WebAssembly;',
    missing: /WebAssembly/ },
  { what: 'the program refused to compile, as by a policy', init: `WebAssembly.Module = function() {
      throw new WebAssembly.CompileError('refused by the page\\'s policy'); };`, missing: /WebAssembly.*refused/s },
  { what: 'no TextEncoder', init: 'delete window.TextEncoder;', missing: /TextEncoder/ },
  { what: 'no DecompressionStream, for the module gzipped in the page', init: 'delete window.DecompressionStream;',
    missing: /DecompressionStream/ },
  { what: 'a program that does not start', init: `Object.defineProperty(window, 'Module', { set() {
      throw new Error('blocked'); }, get() { return undefined; } });`, missing: /не се стартира/ },
];

/** Each engine: open a page with a script run before it, and read what it shows. */
const engines = {
  Chromium: {
    launch: async () => {
      const browser = await launchChromium();
      return {
        close: browser.close,
        open: async (init, url = pageUrl()) => {
          const tab = await browser.context.newPage();
          if (init) await tab.addInitScript({ content: init });
          await tab.goto(url);
          await tab.waitForSelector('html[data-state]', { state: 'attached' });
          return {
            tab,
            shown: () => tab.evaluate(shownInPage),
            click: (selector) => tab.click(selector),
            key: (key) => tab.keyboard.press(key),
            evaluate: (f) => tab.evaluate(f),
            close: () => tab.close(),
          };
        },
      };
    },
  },
  Firefox: {
    launch: async () => {
      const { browser, close } = await launchFirefox();
      return {
        close,
        open: async (init, url = pageUrl()) => {
          const tab = await browser.newPage();
          await tab.setViewport({ width: 640, height: 480 });
          if (init) await tab.evaluateOnNewDocument(init);
          await tab.goto(url);
          await tab.waitForSelector('html[data-state]');
          return {
            tab,
            shown: () => tab.evaluate(shownInPage),
            click: (selector) => tab.click(selector),
            key: (key) => tab.keyboard.press(key),
            evaluate: (f) => tab.evaluate(f),
            close: () => tab.close(),
          };
        },
      };
    },
  },
};

for (const [engine, { launch }] of Object.entries(engines)) {
  describe(`in ${engine}, with a feature taken away`, () => {
    let browser;
    let reference;
    before(async () => {
      browser = await launch();
      const page = await browser.open(null);
      reference = await page.shown();
      await page.close();
      assert.ok(runs(reference), JSON.stringify(reference));
    });
    after(() => browser.close());

    for (const test of cases) {
      it(test.what, async () => {
        const page = await browser.open(test.init);
        try {
          const shown = await page.shown();
          if (test.missing) {
            assert.equal(shown.state, 'unsupported');
            assert.ok(shown.missing && shown.missing.seen, 'the message is in the window\'s place');
            assert.match(shown.missing.text, test.missing);
            assert.match(shown.missing.text, /Windows или за Linux/);
            return;
          }
          assert.ok(runs(shown), JSON.stringify({ ...shown, text: shown.text && shown.text.length }));
          if (test.same) assert.equal(shown.digest, reference.digest, 'the same surface as with the feature');
          if (test.listened) assert.ok(shown.listened > 0, 'the device pixel ratio watched');
          if (test.start) {
            // A press of Start paints the circle on the surface.
            await page.click('#velmora button');
            await page.evaluate(() => new Promise((resolve) => {
              const canvas = document.querySelector('#velmora canvas').getContext('2d');
              const watch = () => {
                const [r, g, b] = canvas.getImageData(20, 76, 1, 1).data;
                if (r !== 128 || g !== 128 || b !== 255) resolve();
                else setTimeout(watch, 10);
              };
              watch();
            }));
          }
        } finally {
          await page.close();
        }
      });
    }

    it('the run-time error report without <dialog>', async () => {
      const page = await browser.open('delete HTMLDialogElement.prototype.showModal;',
        `${pageUrl('VELMORA_TEST_PAGE')}#fail-at=1`);
      try {
        const report = await page.evaluate(() => {
          const box = document.getElementById('velmora-report');
          const place = box && box.getBoundingClientRect();
          return box && { tag: box.tagName, role: box.getAttribute('role'), seen: place.width > 100 && place.height > 50,
            text: box.textContent, focus: document.activeElement.textContent };
        });
        assert.ok(report, 'a report is shown');
        assert.deepEqual([report.tag, report.role, report.seen, report.focus], ['DIV', 'alertdialog', true, 'OK']);
        assert.match(report.text, /Грешка при изпълнение 380/);
        await page.key('Enter');
        // The close comes a task after the key.
        let state = 'ended';
        for (let i = 0; i < 300 && state === 'ended'; ++i) {
          state = await page.evaluate(() => document.documentElement.dataset.state);
          if (state === 'ended') await new Promise((resolve) => setTimeout(resolve, 100));
        }
        assert.equal(state, 'closed');
      } finally {
        await page.close();
      }
    });
  });
}

describe('in Chromium, the whole engine narrowed', () => {
  for (const [what, options, expected] of [
    ['without JIT (--js-flags=--jitless): no WebAssembly', { args: ['--js-flags=--jitless'] }, 'wasm'],
    ['without JavaScript: the page\'s <noscript>', { javaScriptEnabled: false }, 'script'],
  ]) {
    it(what, async () => {
      const browser = await launchChromium(options);
      try {
        const page = browser.context.pages()[0];
        await page.goto(pageUrl());
        if (expected === 'wasm') {
          await page.waitForSelector('html[data-state=unsupported]', { state: 'attached' });
          assert.match(await page.textContent('#velmora-missing'), /WebAssembly/);
        } else {
          const text = await page.textContent('noscript');
          assert.match(text, /JavaScript/);
          assert.ok(await page.isVisible('.velmora-missing'), 'the message is shown');
        }
      } finally {
        await browser.close();
      }
    });
  }
});
