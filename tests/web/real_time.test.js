// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One whole run on the real clock: 50.1 s from the press to the last tick, within 0.5 %.
'use strict';

const { it } = require('node:test');
const assert = require('node:assert/strict');
const { launchChromium, openPage } = require('./browser');

it('a run lasts 501 ticks of 100 ms on the real clock', { timeout: 120000 }, async (t) => {
  const browser = await launchChromium();
  try {
    const { page, requests } = await openPage(browser.context);
    // From the press to the moment the circle is first seen gone again, which the last tick does.
    await page.evaluate(() => {
      const canvas = document.querySelector('#velmora canvas');
      const context = canvas.getContext('2d');
      // The band the circle crosses, below the title label and above the arrow.
      const band = () => context.getImageData(0, 30, canvas.width, 110).data;
      const circleShown = () => {
        const data = band();
        for (let i = 0; i < data.length; i += 4) {
          if (data[i] !== 128 || data[i + 1] !== 128 || data[i + 2] !== 255) return true;
        }
        return false;
      };
      window.runLength = new Promise((resolve) => {
        document.querySelector('#velmora button').addEventListener('click', () => {
          const pressed = performance.now();
          const watch = () => {
            if (!circleShown()) return resolve((performance.now() - pressed) / 1000);
            setTimeout(watch, 2);
          };
          // After the click's handler has shown the circle.
          setTimeout(watch, 0);
        }, { capture: true, once: true });
      });
    });
    await page.click('#velmora button');
    const seconds = await page.evaluate(() => window.runLength);
    t.diagnostic(`press to last tick: ${seconds.toFixed(3)} s`);
    assert.ok(Math.abs(seconds - 50.1) <= 50.1 * 0.005, `${seconds} s`);
    assert.deepEqual(requests, [page.url()]);
  } finally {
    await browser.close();
  }
});
