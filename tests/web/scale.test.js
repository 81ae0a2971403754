// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Crisp at the usual scalings: what the screen shows of the surface and the picture is their backing stores pixel for
// pixel, and the controls over it lie on the same device pixels.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launchChromium, openPage } = require('./browser');

/**
 * How many of the canvases' pixels the screen shows otherwise than their backing stores hold: the
 * surface outside the controls over it, and each picture box whole. The screenshot is decoded and
 * compared in the page itself.
 */
async function resampled(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const ratio = devicePixelRatio;
    const device = (element) => {
      const place = element.getBoundingClientRect();
      return [place.left, place.top, place.width, place.height].map((v) => Math.round(v * ratio));
    };
    const covered = [...document.querySelectorAll('#velmora .control')].filter((e) => !e.hidden).map(device);
    const surface = document.querySelector('#velmora canvas');
    const pictures = [...document.querySelectorAll('#velmora canvas.control')].filter((e) => !e.hidden);
    const found = {};
    for (const canvas of [surface, ...pictures]) {
      const [left, top] = device(canvas);
      const { width, height } = canvas;
      const scratch = document.createElement('canvas');
      scratch.width = width;
      scratch.height = height;
      const context = scratch.getContext('2d');
      context.drawImage(image, -left, -top);
      const screen = context.getImageData(0, 0, width, height).data;
      const backing = canvas.getContext('2d').getImageData(0, 0, width, height).data;
      const under = (x, y) => canvas === surface
        && covered.some(([l, t, w, h]) => x + left >= l && x + left < l + w && y + top >= t && y + top < t + h);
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
      found[canvas === surface ? 'surface' : 'picture'] = { differing, compared };
    }
    return found;
  }, png.toString('base64'));
}

/** At a whole ratio, whether each of the arrow's own pixels fills a square of that many device pixels. */
async function repeatedExactly(page, ratio) {
  const jpeg = fs.readFileSync(path.join(process.env.VELMORA_CONTENT_DIR, 'observer-arrow.jpg')).toString('base64');
  return page.evaluate(async ([base64, r]) => {
    const image = new Image();
    image.src = `data:image/jpeg;base64,${base64}`;
    await image.decode();
    const scratch = document.createElement('canvas');
    scratch.width = image.naturalWidth;
    scratch.height = image.naturalHeight;
    scratch.getContext('2d').drawImage(image, 0, 0);
    const own = scratch.getContext('2d').getImageData(0, 0, scratch.width, scratch.height).data;
    const canvas = document.querySelector('#velmora canvas.control');
    if (canvas.width !== scratch.width * r || canvas.height !== scratch.height * r) return `${canvas.width} x ${canvas.height}`;
    const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    for (let y = 0; y < canvas.height; ++y) {
      for (let x = 0; x < canvas.width; ++x) {
        const i = (y * canvas.width + x) * 4;
        const j = (Math.floor(y / r) * scratch.width + Math.floor(x / r)) * 4;
        if (shown[i] !== own[j] || shown[i + 1] !== own[j + 1] || shown[i + 2] !== own[j + 2]) return `differs at ${x}, ${y}`;
      }
    }
    return 'exact';
  }, [jpeg, ratio]);
}

describe('at every usual device pixel ratio', () => {
  for (const ratio of [1, 1.25, 1.5, 1.75, 2, 2.5, 3]) {
    it(`shows the surface and the picture one to one at ${ratio}, the controls on whole device pixels`, async () => {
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
        const found = await resampled(page, await page.screenshot({ scale: 'device' }));
        for (const [what, { differing, compared }] of Object.entries(found)) {
          assert.equal(differing, 0, `${what}: ${differing} of ${compared} pixels resampled`);
        }
        assert.ok(found.picture, 'the picture is drawn in device pixels');
        if (Number.isInteger(ratio)) assert.equal(await repeatedExactly(page, ratio), 'exact');
        assert.deepEqual(errors, []);
      } finally {
        await browser.close();
      }
    });
  }
});
