// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Crisp at the usual scalings: what the screen shows of the surface is its backing store pixel for
// pixel, and the controls over it lie on the same device pixels.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { launchChromium, openPage } = require('./browser');

/**
 * How many of the surface's pixels outside the controls the screen shows otherwise than its
 * backing store holds: the screenshot decoded and compared in the page itself.
 */
async function resampled(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = document.querySelector('#velmora canvas');
    const ratio = devicePixelRatio;
    const box = canvas.getBoundingClientRect();
    const [left, top] = [Math.round(box.left * ratio), Math.round(box.top * ratio)];
    const { width, height } = canvas;
    const scratch = document.createElement('canvas');
    scratch.width = width;
    scratch.height = height;
    const context = scratch.getContext('2d');
    context.drawImage(image, -left, -top);
    const screen = context.getImageData(0, 0, width, height).data;
    const backing = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const covered = [...document.querySelectorAll('#velmora .control')].filter((e) => !e.hidden).map((e) => {
      const place = e.getBoundingClientRect();
      return [place.left, place.top, place.width, place.height].map((v, i) => Math.round(v * ratio) - (i < 2 ? [left, top][i] : 0));
    });
    const under = (x, y) => covered.some(([l, t, w, h]) => x >= l && x < l + w && y >= t && y < t + h);
    let differing = 0;
    let compared = 0;
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        if (under(x, y)) continue;
        const i = (y * width + x) * 4;
        ++compared;
        if (screen[i] !== backing[i] || screen[i + 1] !== backing[i + 1] || screen[i + 2] !== backing[i + 2]) ++differing;
      }
    }
    return { differing, compared };
  }, png.toString('base64'));
}

describe('at every usual device pixel ratio', () => {
  for (const ratio of [1, 1.25, 1.5, 1.75, 2, 2.5, 3]) {
    it(`shows the surface one to one at ${ratio}, the controls on whole device pixels`, async () => {
      const browser = await launchChromium({ systemScale: ratio });
      try {
        const { page, errors } = await openPage(browser.context, { clock: true });
        // The circle on its way, over the background: edges of every slope.
        await page.click('#velmora button');
        await page.clock.runFor(120 * 100);
        await page.evaluate(() => document.activeElement.blur());
        const shown = await page.evaluate(() => {
          const canvas = document.querySelector('#velmora canvas');
          const ratio = devicePixelRatio;
          const device = (box) => [box.left, box.top, box.width, box.height].map((v) => v * ratio);
          return {
            ratio,
            canvas: device(canvas.getBoundingClientRect()),
            backing: [canvas.width, canvas.height],
            controls: [...document.querySelectorAll('#velmora .control')].filter((e) => !e.hidden)
              .map((e) => device(e.getBoundingClientRect())),
          };
        });
        assert.equal(shown.ratio, ratio);
        // Chromium keeps layout in 64ths of a CSS pixel: whole device pixels within one of those.
        const whole = (values, what) => values.forEach((v) => assert.ok(Math.abs(v - Math.round(v)) < ratio / 64,
          `${what}: ${values.join(', ')}`));
        whole(shown.canvas, 'the canvas');
        shown.controls.forEach((place, i) => whole(place, `control ${i}`));
        assert.deepEqual(shown.canvas.slice(2).map(Math.round), shown.backing, 'backing store one to one');
        const { differing, compared } = await resampled(page, await page.screenshot({ scale: 'device' }));
        assert.equal(differing, 0, `${differing} of ${compared} pixels resampled`);
        assert.deepEqual(errors, []);
      } finally {
        await browser.close();
      }
    });
  }
});
