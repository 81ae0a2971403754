// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The behaviour table, tests/behaviour/behaviours.json, against the page: in Chromium on the
// browser's fake clock, and in Firefox, which has none to offer and waits as a user would. One
// page serves the rows until one starts a run.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { launchChromium, launchFirefox, openPage, findCircle, pageUrl } = require('./browser');

const table = JSON.parse(fs.readFileSync(path.join(__dirname, '..', 'behaviour', 'behaviours.json'), 'utf8'));
const background = [128, 128, 255];
// Playwright's names; puppeteer over WebDriver BiDi takes WebDriver's own key for keypad Enter.
const keys = { Enter: 'Enter', KeypadEnter: 'NumpadEnter', Space: 'Space', Tab: 'Tab' };
const modifiers = { Shift: 'Shift', Ctrl: 'Control', Alt: 'Alt' };
const controls = { TEXTAREA: 'Text1', BUTTON: 'Command1', CANVAS: 'Picture1' };

/** Each row's combinations, as the desktop drivers make them. */
function* cases() {
  for (const row of table.rows) {
    if (row.look === 'icon') for (const size of row.sizes) yield [row, { size }];
    else if (row.look === 'focus') for (const control of row.controls) yield [row, { control }];
    else if (row.look || row.close || row.restart) yield [row, {}];
    else if (row.click) for (const click of row.click) yield [row, { click }];
    else {
      for (const from of row.from) {
        for (const key of row.keys) for (const modifier of row.with || ['']) yield [row, { from, keys: key, with: modifier }];
      }
    }
  }
}

/** Why the page in this browser does not run the case, or null. */
function cannot(row, c, engine) {
  for (const desktop of [engine, 'web']) {
    const entry = (row.cannot || {})[desktop];
    if (entry && Object.entries(entry.when || {}).every(([k, v]) => c[k] === v)) return entry.why;
  }
  return null;
}

/** An 8-bit RGB or RGBA PNG, as both browsers write their screenshots: at(x, y) as [r, g, b]. */
function decodePng(png) {
  let pos = 8;
  let width = 0;
  let channels = 0;
  const data = [];
  while (pos < png.length) {
    const length = png.readUInt32BE(pos);
    const type = png.toString('latin1', pos + 4, pos + 8);
    const body = png.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(body[8] === 8 && channels, 'an 8-bit RGB or RGBA picture');
    }
    if (type === 'IDAT') data.push(body);
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let offset = 0; offset < raw.length; offset += stride + 1) {
    const filter = raw[offset];
    const row = Buffer.from(raw.subarray(offset + 1, offset + 1 + stride));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
        : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      row[i] = (row[i] + [0, a, b, (a + b) >> 1, paeth][filter]) & 255;
    }
    rows.push(row);
    previous = row;
  }
  return { width, height: rows.length, at: (x, y) => [...rows[y].subarray(x * channels, x * channels + 3)] };
}

const engines = {
  chromium: {
    async launch() {
      const browser = await launchChromium();
      return { context: browser.context, close: browser.close };
    },
    async open(browser) {
      const { page } = await openPage(browser.context, { clock: true });
      return page;
    },
    advance: (page, ms) => page.clock.runFor(ms),
    keys,
    // The text box shows its focus by its caret alone, which Playwright hides unless asked.
    screenshot: (page, clip) => page.screenshot({ clip, caret: 'initial' }),
  },
  firefox: {
    // As a headless window is: never the active one, so the page never has the system focus.
    launch: () => launchFirefox({ activeWindow: false }),
    async open(browser) {
      const page = (await browser.browser.pages())[0] || (await browser.browser.newPage());
      await page.setViewport({ width: 640, height: 480 });
      await page.goto(pageUrl());
      await page.waitForSelector('html[data-state]');
      return page;
    },
    advance: (page, ms) => new Promise((resolve) => setTimeout(resolve, ms)),
    keys: { ...keys, KeypadEnter: '\uE007', Space: ' ' },
    screenshot: (page, clip) => page.screenshot({ clip }),
  },
};

for (const [name, engine] of Object.entries(engines)) {
  describe(`the behaviour table in ${name}`, () => {
    let browser;
    let page = null;
    let dirty = true;
    before(async () => {
      browser = await engine.launch();
    });
    after(() => browser.close());

    const origin = () => page.evaluate(() => {
      const box = document.getElementById('velmora').getBoundingClientRect();
      return [box.left, box.top];
    });
    const click = async ([x, y]) => {
      const [left, top] = await origin();
      await page.mouse.click(left + x, top + y);
    };
    const press = async (key, modifier, times = 1) => {
      if (modifier) await page.keyboard.down(modifiers[modifier]);
      for (let i = 0; i < times; ++i) await page.keyboard.press(engine.keys[key]);
      if (modifier) await page.keyboard.up(modifiers[modifier]);
    };
    const focused = () => page.evaluate(() => document.activeElement.tagName).then((tag) => controls[tag]);
    const shot = async () => {
      const [x, y] = await origin();
      return decodePng(Buffer.from(await engine.screenshot(page, { x, y, width: 461, height: 389 })));
    };
    const circle = () => findCircle(page, background);
    const running = async () => {
      for (let i = 0; i < 50; ++i) {
        await engine.advance(page, 100);
        if (await circle()) return true;
      }
      return false;
    };
    const focusOn = async (control) => {
      await click(table.places.Text1);
      await press('Tab', '', table.focusOrder.indexOf(control));
    };

    async function runCase(row, c) {
      // The page loaded anew, once a row has changed more than the focus.
      if (dirty || !page) page = await engine.open(browser);
      dirty = true;
      if (row.look === 'rest') {
        const picture = await shot();
        for (const [x, y, colour] of row.pixels) assert.deepEqual(picture.at(x, y), colour, `at ${x}, ${y}`);
      } else if (row.look === 'caption') {
        const picture = await shot();
        const [left, top, right, bottom] = row.box;
        const filled = [];
        const ink = [];
        for (let y = Math.max(0, top - 3); y < bottom + 3; ++y) {
          for (let x = left - 3; x < right + 3; ++x) {
            const pixel = picture.at(x, y);
            if (pixel.every((v, i) => v === row.colour[i])) filled.push([x, y]);
            else if (x >= left && x < right && y >= top && y < bottom && pixel[0] + pixel[1] + pixel[2] < 384) ink.push(x);
          }
        }
        const xs = filled.map(([x]) => x);
        const ys = filled.map(([, y]) => y);
        assert.deepEqual([Math.min(...xs), Math.min(...ys), Math.max(...xs) + 1, Math.max(...ys) + 1], row.box,
          'the label\'s box');
        assert.ok(ink.length, 'a caption');
        assert.deepEqual([Math.min(...ink) - left, right - 1 - Math.max(...ink)], row.margins[name], 'the caption\'s margins');
      } else if (row.look === 'focus') {
        const [left, top, right, bottom] = table.boxes[c.control];
        const region = async () => {
          const picture = await shot();
          const pixels = [];
          for (let y = Math.max(0, top - 2); y < bottom + 2; ++y) {
            for (let x = Math.max(0, left - 2); x < right + 2; ++x) pixels.push(picture.at(x, y).join());
          }
          return pixels.join(' ');
        };
        const order = table.focusOrder;
        await focusOn(order[(order.indexOf(c.control) + 1) % order.length]);
        const without = await region();
        await focusOn(c.control);
        // As soon as the browser has painted it; a caret blinks.
        let shown = false;
        for (let i = 0; i < 50 && !shown; ++i) {
          shown = (await region()) !== without;
          if (!shown) await new Promise((resolve) => setTimeout(resolve, 100));
        }
        assert.ok(shown, `${c.control} looks the same with the focus and without`);
      } else if (row.restart) {
        await click(table.places.Command1);
        assert.ok(await running(), 'a run');
        await engine.advance(page, 1500);
        const onItsWay = (await circle()).left;
        await click(table.places.Command1);
        await engine.advance(page, 100);
        // A restart keeps the circle's grown width; its left edge tells that it went back.
        assert.ok((await circle()).left < onItsWay - 6, 'back at the left');
        return;
      } else if (row.click) {
        await click(table.places[c.click]);
        if (row.then === 'run') {
          assert.ok(await running(), 'a run');
          return;
        }
        await engine.advance(page, 300);
        assert.equal(await circle(), null, 'a run started');
      } else {
        await focusOn(c.from);
        if (row.held) {
          // One press, then the keyboard's repeats: the circle, once shown, only moves on.
          await page.keyboard.down(engine.keys[c.keys]);
          assert.ok(await running(), 'a run');
          const lefts = [];
          for (let i = 0; i < 5; ++i) {
            await page.keyboard.down(engine.keys[c.keys]);
            await engine.advance(page, 100);
            lefts.push((await circle()).left);
          }
          await page.keyboard.up(engine.keys[c.keys]);
          assert.deepEqual(lefts, [...lefts].sort((a, b) => a - b), 'a repeat restarted the run');
          return;
        }
        await press(c.keys, c.with);
        if (row.then === 'run') {
          assert.ok(await running(), 'a run');
          return;
        }
        if (row.then === 'nothing') {
          await engine.advance(page, 300);
          assert.equal(await circle(), null, 'a run started');
        } else {
          const order = table.focusOrder;
          const step = { next: 1, previous: -1 }[row.then.focus];
          assert.equal(await focused(), order[(order.indexOf(c.from) + step + order.length) % order.length]);
        }
      }
      dirty = false;
    }

    for (const [row, c] of cases()) {
      const label = Object.entries(c).filter(([, v]) => v).map(([k, v]) => `${k} ${v}`).join(', ');
      const why = cannot(row, c, name);
      it(`${row.name}: ${label}`, why ? { skip: why } : {}, () => runCase(row, c));
    }
  });
}
