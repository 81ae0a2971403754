// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window at rest, shown from the page's HTML before its program runs: what the program then
// shows, pixel for pixel, and nothing pressed in it lost, in Chromium and in Firefox.
'use strict';

const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { launchChromium, launchFirefox, pageUrl } = require('./browser');

// The page's program held back until the test lets it run.
const holdProgram = () => {
  let early;
  Object.defineProperty(window, 'VelmoraEarly', {
    configurable: true,
    get: () => early,
    set: (value) => {
      early = value;
      const run = value.run;
      value.run = () => { window.letProgramRun = () => run.call(value); };
    },
  });
};

async function openHeld(browser) {
  const page = browser.context.pages()[0];
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.addInitScript(holdProgram);
  await page.goto(pageUrl());
  await page.waitForFunction(() => window.letProgramRun);
  return { page, errors };
}

const shown = (page) => page.waitForSelector('html[data-state=shown]', { state: 'attached' });

/** The device pixels that differ between two screenshots, outside a box of device pixels. */
function differing(page, first, second, outside) {
  return page.evaluate(async ([a, b, box]) => {
    const pixels = async (base64) => {
      const image = new Image();
      image.src = `data:image/png;base64,${base64}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, canvas.width, canvas.height);
    };
    const [one, two] = [await pixels(a), await pixels(b)];
    let count = 0;
    for (let y = 0; y < one.height; ++y) {
      for (let x = 0; x < one.width; ++x) {
        if (box && x >= box[0] && x < box[0] + box[2] && y >= box[1] && y < box[1] + box[3]) continue;
        const i = (y * one.width + x) * 4;
        if (one.data[i] !== two.data[i] || one.data[i + 1] !== two.data[i + 1] || one.data[i + 2] !== two.data[i + 2]) {
          ++count;
        }
      }
    }
    return count;
  }, [first.toString('base64'), second.toString('base64'), outside]);
}

describe('the window at rest before its program runs', () => {
  // At 2 and above the browser draws a caption's letters a little otherwise in the page than on a canvas.
  for (const [ratio, exact] of [[1, true], [1.5, true], [2, false]]) {
    it(`looks as the program's window does at device pixel ratio ${ratio}`, async () => {
      const browser = await launchChromium({ systemScale: ratio });
      try {
        const { page, errors } = await openHeld(browser);
        await page.waitForFunction(() => !document.getElementById('velmora').hidden);
        assert.equal(await page.getAttribute('html', 'data-state'), null, 'the program has not run');
        const caption = await page.evaluate(() => {
          const box = document.querySelector('#velmora .velmora-static > :last-child').getBoundingClientRect();
          return [box.left, box.top, box.width, box.height].map((v) => Math.round(v * devicePixelRatio));
        });
        const before = await page.screenshot({ scale: 'device' });
        await page.evaluate(() => window.letProgramRun());
        await shown(page);
        const after = await page.screenshot({ scale: 'device' });
        assert.equal(await differing(page, before, after, exact ? null : caption), 0);
        assert.equal(await page.evaluate(() => document.querySelectorAll('#velmora .velmora-static').length), 0,
          'the surface painted in its place');
        assert.equal(await page.evaluate(() => document.activeElement.tagName), 'TEXTAREA');
        assert.deepEqual(errors, []);
      } finally {
        await browser.close();
      }
    });
  }

  it('keeps a press of Start and where the focus went, for the program once it runs', async () => {
    const browser = await launchChromium();
    try {
      const { page, errors } = await openHeld(browser);
      await page.waitForFunction(() => !document.getElementById('velmora').hidden);
      await page.click('#velmora button');
      assert.equal(await page.textContent('#velmora-status'), '', 'nothing started yet');
      await page.evaluate(() => window.letProgramRun());
      await shown(page);
      assert.equal(await page.textContent('#velmora-status'), 'Анимацията започна.');
      assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BUTTON');
      // The host has the focus where it is: Tab goes on from Start.
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.tagName), 'CANVAS');
      assert.deepEqual(errors, []);
    } finally {
      await browser.close();
    }
  });
});

describe('the window at rest before its program runs, in Firefox', () => {
  it('looks as the program\'s window does, and keeps a press of Start for the program', async () => {
    const firefox = await launchFirefox();
    try {
      const page = await firefox.browser.newPage();
      await page.setViewport({ width: 640, height: 480 });
      const errors = [];
      page.on('pageerror', (error) => errors.push(error.message));
      await page.evaluateOnNewDocument(holdProgram);
      await page.goto(pageUrl());
      await page.waitForFunction(() => window.letProgramRun && !document.getElementById('velmora').hidden);
      const before = Buffer.from(await page.screenshot());
      await page.click('#velmora button');
      await page.evaluate(() => document.querySelector('#velmora textarea').focus());
      await page.evaluate(() => window.letProgramRun());
      await page.waitForSelector('html[data-state=shown]');
      assert.equal(await page.$eval('#velmora-status', (status) => status.textContent), 'Анимацията започна.');
      // Beside the band that the circle of the press's run crosses, the same pixels.
      const after = Buffer.from(await page.screenshot());
      assert.equal(await differing(page, before, after, await page.evaluate(() => {
        const box = document.querySelector('#velmora').getBoundingClientRect();
        return [Math.round(box.left), Math.round(box.top + 25), Math.round(box.width), 119];
      })), 0);
      assert.deepEqual(errors, []);
    } finally {
      await firefox.close();
    }
  });
});
