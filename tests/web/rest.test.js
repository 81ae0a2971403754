// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window at rest in Chromium, at device pixel ratios 1 and 2, against the committed reference.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launchChromium, openPage, readSurface, pixel, placeOf } = require('./browser');

const reference = JSON.parse(fs.readFileSync(path.join(__dirname, 'references', 'rest.json'), 'utf8'));
const content = (name) => fs.readFileSync(path.join(process.env.VELMORA_CONTENT_DIR, name));

for (const ratio of [1, 2]) {
  describe(`the window at rest at device pixel ratio ${ratio}`, () => {
    let browser;
    let opened;
    before(async () => {
      browser = await launchChromium({ deviceScaleFactor: ratio });
      opened = await openPage(browser.context);
    });
    after(() => browser.close());

    it('is shown without an error, and asked for nothing beyond the page', async () => {
      assert.equal(await opened.page.getAttribute('html', 'data-state'), 'shown');
      assert.deepEqual(opened.errors, []);
      assert.deepEqual(opened.requests, [opened.page.url()]);
      assert.deepEqual(await opened.page.evaluate(() => performance.getEntriesByType('resource').length), 0);
      // And the page's own policy forbids any: a fetch is refused before it leaves.
      const refused = await opened.page.evaluate(() => fetch('https://www.velmora.example/').then(() => false, () => true));
      assert.ok(refused);
      assert.deepEqual(opened.requests, [opened.page.url()]);
    });

    it('has the caption as title, the hamburger as icon and Bulgarian as language', async () => {
      const { page } = opened;
      // The title element holds the caption as it is; document.title would fold its two blanks.
      assert.equal(await page.$eval('title', (title) => title.textContent), reference.caption);
      assert.equal(await page.getAttribute('html', 'lang'), reference.language);
      const icon = await page.getAttribute('link[rel=icon]', 'href');
      assert.deepEqual(Buffer.from(icon.split(',')[1], 'base64'), content('velmora.ico'));
    });

    it('is centred in the viewport, its surface in device pixels', async () => {
      const { page } = opened;
      const geometry = await page.evaluate(() => {
        const box = document.getElementById('velmora').getBoundingClientRect();
        const canvas = document.querySelector('#velmora canvas');
        return { box: [box.left, box.top, box.width, box.height], backing: [canvas.width, canvas.height],
          viewport: [innerWidth, innerHeight] };
      });
      const [width, height] = [reference.client.width, reference.client.height];
      assert.deepEqual(geometry.box.slice(2), [width, height]);
      assert.ok(Math.abs(geometry.box[0] - (geometry.viewport[0] - width) / 2) <= 0.5, `left ${geometry.box[0]}`);
      assert.ok(Math.abs(geometry.box[1] - (geometry.viewport[1] - height) / 2) <= 0.5, `top ${geometry.box[1]}`);
      assert.deepEqual(geometry.backing, [width * ratio, height * ratio]);
    });

    it('places every control of its own as the window description says, above the surface', async () => {
      const { page } = opened;
      for (const control of reference.controls) {
        const place = await placeOf(page, control.selector);
        assert.deepEqual([place.left, place.top, place.width, place.height], control.place, control.name);
        const shown = await page.$eval(control.selector, (element) => ({
          background: getComputedStyle(element).backgroundColor,
          name: element.getAttribute('aria-label') || element.alt,
          text: element.tagName === 'BUTTON' ? element.textContent : null,
          // What a pointer at the control's middle reaches: the control, not the surface.
          onTop: (() => {
            const box = element.getBoundingClientRect();
            return document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2) === element;
          })(),
        }));
        assert.equal(shown.background, `rgb(${control.background.join(', ')})`, control.name);
        assert.equal(shown.name, control.accessibleName, control.name);
        if (control.text) assert.equal(shown.text, control.text);
        assert.ok(shown.onTop, `${control.name} lies above the surface`);
      }
    });

    it('paints the surface: background and title label, no strip and no circle', async () => {
      const { page } = opened;
      for (const sample of reference.surface) {
        const [x, y] = sample.at;
        assert.deepEqual(await pixel(page, x * ratio, y * ratio), sample.colour, sample.what);
      }
      // Everything in the circle's start place and the strip's is background.
      const rest = await readSurface(page, 0, 48 * ratio, 41 * ratio, 57 * ratio);
      assert.ok(rest.flat().every((c) => c.join() === reference.client.background.join()), 'circle or strip seen');
    });

    it('writes the title label\'s caption centred in its box, in the window font', async () => {
      const { page } = opened;
      const [left, top, width, height] = reference.labelCaption.box;
      const box = await readSurface(page, left * ratio, top * ratio, width * ratio, height * ratio);
      const dark = [];
      box.forEach((row, y) => row.forEach((c, x) => {
        if (c[0] < 96 && c[1] < 96 && c[2] < 96) dark.push([x / ratio, y / ratio]);
      }));
      assert.ok(dark.length > 40 * ratio * ratio, `${dark.length} dark pixels`);
      const xs = dark.map((p) => p[0]);
      const middle = (Math.min(...xs) + Math.max(...xs)) / 2;
      assert.ok(Math.abs(middle - width / 2) <= 2, `caption's middle at ${middle}`);
      // One line of 16-pixel type from the box's top.
      const ys = dark.map((p) => p[1]);
      assert.ok(Math.min(...ys) >= 2 && Math.max(...ys) <= 20, `caption from ${Math.min(...ys)} to ${Math.max(...ys)}`);
      const fonts = await page.evaluate(() => [...document.fonts].map((f) => `${f.family} ${f.status}`));
      assert.ok(fonts.some((f) => f.endsWith('loaded')), fonts.join());
    });

    it('has the focus in the text box, at the start of its first line', async () => {
      const focus = await opened.page.evaluate(() => {
        const element = document.activeElement;
        return { tag: element.tagName, start: element.selectionStart, end: element.selectionEnd,
          scrollTop: element.scrollTop, hasFocus: document.hasFocus() };
      });
      assert.deepEqual(focus, { tag: 'TEXTAREA', start: 0, end: 0, scrollTop: 0, hasFocus: true });
    });

    it('shows the explanation decoded from Windows-1251, all 32 lines within reach of its scroll bar', async () => {
      const { page } = opened;
      // As stored, every line with its end, the last one's included.
      const expected = new TextDecoder('windows-1251').decode(content('explanation.txt')).replace(/\r\n/g, '\n');
      const box = await page.$eval('#velmora textarea', (element) => ({
        value: element.value,
        bar: element.offsetWidth - element.clientWidth,
        overflowY: getComputedStyle(element).overflowY,
        scrolls: element.scrollHeight > element.clientHeight,
        readOnly: element.readOnly,
      }));
      assert.equal(box.value, expected);
      assert.equal(box.value.match(/\n/g).length, 32);
      assert.equal(box.overflowY, 'scroll');
      assert.ok(box.scrolls);
      assert.ok(box.bar > 0, 'a vertical scroll bar beside the text');
      assert.ok(box.readOnly);
      // Scrolled to its end, the last line is in view.
      const last = await page.$eval('#velmora textarea', (element) => {
        element.scrollTop = element.scrollHeight;
        const reached = element.scrollTop + element.clientHeight >= element.scrollHeight - 1;
        element.scrollTop = 0;
        return reached;
      });
      assert.ok(last);
    });

    it('gives the surface and the picture what the window description names them', async () => {
      const { page } = opened;
      const texts = await page.evaluate(() => ({
        window: document.getElementById('velmora').getAttribute('aria-description'),
        drawn: [...document.querySelectorAll('#velmora canvas [role=img]')].map((e) => [e.getAttribute('aria-label'), e.hidden]),
        picture: document.querySelector('#velmora canvas.control').getAttribute('aria-description'),
      }));
      assert.equal(texts.window, 'Velmora: анимация на ефекта на Доплер');
      assert.deepEqual(texts.drawn, [['Velmora', false]]);
      assert.match(texts.picture, /наблюдателят/);
    });
  });
}

describe('in a viewport smaller than the window', () => {
  let browser;
  before(async () => {
    browser = await launchChromium({ viewport: { width: 320, height: 560 }, deviceScaleFactor: 2, hasTouch: true });
  });
  after(() => browser.close());

  it('scales the whole window down to fit, its surface still in device pixels, and back up when there is room', async () => {
    const { page } = await openPage(browser.context);
    const measure = () => page.evaluate(() => {
      const box = document.getElementById('velmora').getBoundingClientRect();
      const canvas = document.querySelector('#velmora canvas');
      return { box: [box.left, box.top, box.width, box.height], backing: [canvas.width, canvas.height] };
    });
    const fit = 320 / 461;
    const small = await measure();
    assert.ok(Math.abs(small.box[2] - 320) <= 1 && Math.abs(small.box[3] - 389 * fit) <= 1, small.box.join());
    assert.ok(small.box[0] >= -0.5 && small.box[1] >= 0, 'within the viewport');
    assert.deepEqual(small.backing, [Math.round(461 * fit * 2), Math.round(389 * fit * 2)]);
    // Still used by touch, where the button now is.
    await page.tap('#velmora button');
    await page.setViewportSize({ width: 640, height: 480 });
    await page.waitForFunction(() => document.querySelector('#velmora canvas').width === 922);
    const large = await measure();
    assert.deepEqual(large.box.slice(2), [461, 389]);
    assert.deepEqual(large.backing, [922, 778]);
  });
});
