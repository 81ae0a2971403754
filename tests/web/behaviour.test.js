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
const { launchChromium, launchFirefox, openPage, findCircle, pageUrl, readSurface } = require('./browser');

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
    else if (row.error) for (const refused of row.error) yield [row, { at: refused.at }];
    else if (row.accessible) for (const [item] of row.accessible.items) yield [row, { item }];
    else if (row.look || row.close || row.restart || row.ticks || row.end) yield [row, {}];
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

/** Every tick's circle from the row's list, which goes in even steps between two of its ticks: tick to [left, width, fill] in twips. */
function eachTick(row) {
  const ticks = new Map();
  for (let i = 0; i + 1 < row.ticks.length; ++i) {
    const [t0, left0, width0, fill0] = row.ticks[i];
    const [t1, left1, width1, fill1] = row.ticks[i + 1];
    for (let t = t0; t <= t1; ++t) {
      const a = (t - t0) / (t1 - t0);
      ticks.set(t, [left0 + a * (left1 - left0), width0 + a * (width1 - width0),
        fill0.map((c, k) => Math.round(c + a * (fill1[k] - c)))]);
    }
  }
  return ticks;
}

/**
 * The ticks whose circle is the one seen: its edges within a pixel and a half, its top and bottom
 * round the row's centre, its fill to one level, its width to two pixels where the window does not
 * cut it off.
 */
function ticksSeen(ticks, row, seen, clientWidth = 461) {
  const found = [];
  for (const [t, [left, width, fill]] of ticks) {
    const near = (a, b, slack) => Math.abs(a - b) <= slack;
    const cut = (left + width) / 15 >= clientWidth - 1;
    if (near(left / 15, seen.left, 1.5) && fill.every((c, k) => near(c, seen.centre[k], 1))
      && (cut || near(seen.right - seen.left, width / 15, 2))
      && near(seen.top, (row.centre - width / 2) / 15, 2) && near(seen.bottom, (row.centre + width / 2) / 15, 2)) {
      found.push(t);
    }
  }
  return found;
}

const engines = {
  chromium: {
    async launch() {
      const browser = await launchChromium();
      return { context: browser.context, close: browser.close };
    },
    async open(browser, url) {
      const { page } = await openPage(browser.context, { clock: true, url });
      return page;
    },
    advance: (page, ms) => page.clock.runFor(ms),
    fakeClock: true,
    keys,
    closeReport: (page) => page.keyboard.press('Enter'),
    // The text box shows its focus by its caret alone, which Playwright hides unless asked.
    screenshot: (page, clip) => page.screenshot({ clip, caret: 'initial' }),
  },
  firefox: {
    // As a headless window is: never the active one, so the page never has the system focus.
    launch: () => launchFirefox({ activeWindow: false }),
    async open(browser, url) {
      const page = (await browser.browser.pages())[0] || (await browser.browser.newPage());
      await page.setViewport({ width: 640, height: 480 });
      await page.goto(url || pageUrl());
      await page.waitForSelector('html[data-state]');
      return page;
    },
    advance: (page, ms) => new Promise((resolve) => setTimeout(resolve, ms)),
    keys: { ...keys, KeypadEnter: '\uE007', Space: ' ' },
    // Its button takes no key without the system focus, which headless Firefox never gives.
    closeReport: (page) => page.click('#velmora-report button'),
    screenshot: (page, clip) => page.screenshot({ clip }),
  },
};

for (const [name, engine] of Object.entries(engines)) {
  describe(`the behaviour table in ${name}`, () => {
    let browser;
    let page = null;
    let dirty = true;
    // The page whose whole run was watched to its end.
    let ended = null;
    let afterEnd = null;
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
    // Polls that only a hang runs out of: Firefox waits on the real clock, which load stretches.
    const polls = 300;
    const running = async () => {
      for (let i = 0; i < polls; ++i) {
        await engine.advance(page, 100);
        if (await circle()) return true;
      }
      return false;
    };
    const focusOn = async (control) => {
      await click(table.places.Text1);
      await press('Tab', '', table.focusOrder.indexOf(control));
    };

    const rest = table.rows.find((row) => row.look === 'rest');
    const tickRow = table.rows.find((row) => row.ticks);
    const lookRest = async () => {
      const picture = await shot();
      for (const [x, y, colour] of rest.pixels) assert.deepEqual(picture.at(x, y), colour, `at ${x}, ${y}`);
    };

    /** Start, and the circle read until it is gone: on the fake clock at each tick of the row's list, else as often as it can be. */
    async function wholeRun() {
      const ticks = eachTick(tickRow);
      const seen = [];
      await click(table.places.Command1);
      if (engine.fakeClock) {
        let now = 0;
        for (const [tick] of tickRow.ticks) {
          await engine.advance(page, (tick - now) * 100);
          now = tick;
          const found = await circle();
          assert.ok(found, `no circle at tick ${tick}`);
          seen.push([found, ticksSeen(ticks, tickRow, found), tick]);
        }
        await engine.advance(page, (501 - now) * 100);
        afterEnd = await circle();
      } else {
        let found = null;
        for (let i = 0; i < polls && !found; ++i) {
          found = await circle();
          if (!found) await new Promise((resolve) => setTimeout(resolve, 100));
        }
        assert.ok(found, 'no run');
        // Until the circle goes, or goes back to the left as no tick of a run takes it; only a hang
        // reaches the deadline, a run being 501 ticks of 100 ms.
        const deadline = Date.now() + 300000;
        while (found && (!seen.length || found.left >= seen[seen.length - 1][0].left - 6) && Date.now() < deadline) {
          seen.push([found, ticksSeen(ticks, tickRow, found)]);
          found = await circle();
        }
        afterEnd = found;
      }
      ended = page;
      return seen;
    }

    async function runEnd() {
      ended = null;
      assert.equal(afterEnd, null, 'the circle after the run\'s end');
      // Start's face as at rest: not under the pointer that pressed it, nor holding the focus.
      const [left, top] = await origin();
      await page.mouse.move(left + table.places.window[0], top + table.places.window[1]);
      await press('Tab', '', 2);
      await lookRest();
      const still = await readSurface(page, 0, 0, 461, 140);
      await engine.advance(page, 500);
      assert.deepEqual(await readSurface(page, 0, 0, 461, 140), still, 'the window changed after the run\'s end');
      // Start after the end plays the run from its start, as the first press does.
      await click(table.places.Command1);
      assert.ok(await running(), 'a new run');
      const ticks = ticksSeen(eachTick(tickRow), tickRow, await circle());
      assert.ok(ticks.length && Math.min(...ticks) < 50, `not a run's start: ${ticks}`);
    }

    async function runError(row, c) {
      const refused = row.error.find((e) => e.at === c.at);
      const report = () => page.evaluate(() => {
        const box = document.getElementById('velmora-report');
        return box && { role: box.getAttribute('role'), caption: box.querySelector('h2').textContent,
          text: box.querySelector('p').textContent.replace(/\s+/g, ' '), focus: document.activeElement.textContent };
      });
      // A fresh load, where a change of the address's fragment alone would keep the page.
      dirty = true;
      page = page || await engine.open(browser);
      await page.goto('about:blank');
      // Both drivers keep the one tab, so what it logs and asks for is heard from here on.
      const lines = [];
      const requests = [];
      const heard = (message) => lines.push(message.text());
      const asked = (request) => requests.push(request.url());
      page.on('console', heard);
      page.on('request', asked);
      const url = `${pageUrl('VELMORA_TEST_PAGE')}#fail-at=${refused.refuse}`;
      page = await engine.open(browser, url);
      if (refused.start) {
        assert.equal(await report(), null);
        await click(table.places.Command1);
      }
      let shown = null;
      for (let i = 0; i < polls && !shown; ++i) {
        await engine.advance(page, 100);
        shown = await report();
      }
      assert.ok(shown, 'the report is shown');
      assert.equal(shown.role, 'alertdialog');
      assert.equal(shown.caption, table.rows.find((r) => r.accessible).accessible.name);
      assert.ok(shown.text.toLowerCase().startsWith(row.report.toLowerCase()), shown.text);
      assert.equal(shown.focus, 'OK');
      assert.equal(await page.evaluate(() => document.documentElement.dataset.state), row.page[0]);
      // Nothing moves any more, and nothing takes input: not Start, not a key.
      const still = await readSurface(page, 0, 0, 461, 200);
      await engine.advance(page, 1000);
      await click(table.places.Command1);
      await page.keyboard.press('Tab');
      await engine.advance(page, 500);
      assert.deepEqual(await readSurface(page, 0, 0, 461, 200), still, 'the window changed after the error');
      assert.equal((await report()).focus, 'OK', 'the focus stays on the report\'s button');
      // Closing the report ends the program: the window goes with it.
      await engine.closeReport(page);
      assert.equal(await page.evaluate(() => document.documentElement.dataset.state), row.page[1]);
      assert.equal(await page.$('#velmora'), null);
      page.off('console', heard);
      page.off('request', asked);
      assert.equal(lines.filter((line) => line.includes('Velmora: ')).length, 1, lines.join('\n'));
      // The page's own data: addresses (picture, icon) are decoded from the page itself.
      assert.deepEqual(requests.filter((r) => !r.startsWith('data:') && r.replace(/#.*/, '') !== url.replace(/#.*/, '')), []);
    }

    async function runAccessible(row, c) {
      const [name, role, [left, top, right, bottom], word] = row.accessible.items.find(([n]) => n === c.item);
      const tree = await page.evaluate(() => {
        const window = document.getElementById('velmora');
        const origin = window.getBoundingClientRect();
        const implicit = { BUTTON: 'button', IMG: 'img', TEXTAREA: 'textbox' };
        const items = [...window.querySelectorAll('[aria-label], img[alt], canvas [role]')].filter((e) => !e.closest('[hidden]'))
          .map((e) => {
            const box = e.getBoundingClientRect();
            // Inside the surface's canvas: what the surface shows there, which has no place of its own.
            const drawn = !!e.parentElement.closest('canvas');
            return [e.getAttribute('aria-label') || e.alt || '', e.getAttribute('role') || implicit[e.tagName],
              drawn ? null : [box.left - origin.left, box.top - origin.top, box.width, box.height],
              e.getAttribute('aria-description') || ''];
          });
        // The title element as the page wrote it: document.title collapses its blanks.
        return { window: [document.querySelector('title').textContent, window.getAttribute('aria-description'),
          window.getAttribute('role')], items };
      });
      assert.deepEqual(tree.window, [row.accessible.name, row.accessible.description, row.roles.web[row.accessible.role]],
        'the window');
      const found = tree.items.filter(([n]) => n === name);
      assert.equal(found.length, 1, `${name} among ${JSON.stringify(tree.items)}`);
      const [, shownRole, place, description] = found[0];
      assert.equal(shownRole, row.roles.web[role]);
      assert.ok(description.includes(word), description);
      if (place) {
        const [x, y, width, height] = place;
        assert.ok(left <= x && top <= y && x + width <= right && y + height <= bottom, place.join());
        assert.ok(width * height >= 0.85 * (right - left) * (bottom - top), place.join());
      }
      // Nothing else shows: not the strip, not the circle at rest.
      assert.deepEqual(tree.items.map(([n]) => n).sort(), row.accessible.items.map(([n]) => n).sort());
    }

    async function runCase(row, c) {
      if (row.error) {
        await runError(row, c);
        return;
      }
      if (row.end && ended && ended === page) {
        await runEnd();
        return;
      }
      // The page loaded anew, once a row has changed more than the focus.
      if (dirty || !page) page = await engine.open(browser);
      dirty = true;
      if (row.accessible) {
        await runAccessible(row, c);
        dirty = false;
        return;
      }
      if (row.ticks) {
        const seen = await wholeRun();
        const wrong = seen.filter(([, ticks]) => !ticks.length).map(([found]) => found);
        assert.ok(!wrong.length, `${wrong.length} of ${seen.length} circles show no tick of the table, first ${JSON.stringify(wrong.slice(0, 5))}`);
        for (const [found, ticks, tick] of seen) {
          if (tick) assert.ok(ticks.includes(tick), `tick ${tick}: ${JSON.stringify(found)} shows ${ticks}`);
        }
        const shown = seen.map(([, ticks]) => Math.max(...ticks));
        assert.ok(Math.min(...shown) < 250, 'nothing seen of the growing phase');
        assert.ok(Math.max(...shown) > 271, 'nothing seen of the shrinking phase');
        // The run goes on to its last ticks: a busy machine may leave a few unseen.
        assert.ok(Math.max(...shown) >= 480, 'the circle went before the run\'s end');
        return;
      }
      if (row.end) {
        await wholeRun();
        await runEnd();
        return;
      }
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
        for (let i = 0; i < polls && !shown; ++i) {
          shown = (await region()) !== without;
          if (!shown) await new Promise((resolve) => setTimeout(resolve, 100));
        }
        assert.ok(shown, `${c.control} looks the same with the focus and without`);
      } else if (row.restart) {
        await click(table.places.Command1);
        assert.ok(await running(), 'a run');
        // Some forty pixels on: the restarted circle stays left of there for some forty ticks, time
        // enough for Firefox on a busy machine to see it.
        await engine.advance(page, 4500);
        const onItsWay = (await circle()).left;
        await click(table.places.Command1);
        // A restart keeps the circle's grown width; its left edge tells that it went back.
        let back = false;
        for (let i = 0; i < polls && !back; ++i) {
          await engine.advance(page, 100);
          back = (await circle()).left < onItsWay - 6;
        }
        assert.ok(back, 'back at the left');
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
