// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A run of the circle on the browser's fake clock, read back from the canvas, at device pixel
// ratios 1 and 2; no request during it.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { launchChromium, openPage, findCircle, rgb, readSurface } = require('./browser');

const background = [128, 128, 255];
const interval = 100;

// After tick: left edge, fill colour, height, width, top, in twips.
const ticks = [
  [1, 13, 0x00FE0114, 621, 618, 837],
  [100, 1300, 0x009B6414, 1215, 915, 540],
  [250, 3250, 0x0005FA14, 2115, 1365, 90],
  [251, 3263, 0x0004FB14, 2109, 1362, 93],
  [254, 3302, 0x0001FE14, 2091, 1353, 102],
  [255, 3315, 0x0000EB14, 2085, 1350, 105],
  [270, 3510, 0x0000EB14, 1995, 1305, 150],
  [271, 3523, 0x0000EA15, 1989, 1302, 153],
  [400, 5200, 0x00006996, 1215, 915, 540],
  [480, 6240, 0x000019E6, 735, 675, 780],
  [500, 6500, 0x000005FA, 615, 615, 840],
];

/** Where the circle of a shape's box lies in device pixels: centred in the box, its diameter the smaller side. */
function expectedCircle(left, height, width, top, ratio) {
  const diameter = Math.min(width, height) / 15;
  return { centreX: (left + width / 2) / 15 * ratio, centreY: (top + height / 2) / 15 * ratio, diameter: diameter * ratio };
}

function assertCircle(found, expected, colour, ratio, what) {
  assert.ok(found, `${what}: a circle is shown`);
  const surfaceWidth = 461 * ratio;
  const slack = 1.5 * ratio;
  const near = (actual, wanted, name) =>
    assert.ok(Math.abs(actual - wanted) <= slack, `${what}: ${name} ${actual}, not ${wanted.toFixed(1)}`);
  near(found.left, Math.max(0, expected.centreX - expected.diameter / 2), 'left');
  near(found.right, Math.min(surfaceWidth, expected.centreX + expected.diameter / 2), 'right');
  near(found.top, expected.centreY - expected.diameter / 2, 'top');
  near(found.bottom, expected.centreY + expected.diameter / 2, 'bottom');
  if (expected.centreX < surfaceWidth) assert.deepEqual(found.centre, rgb(colour), `${what}: fill`);
}

for (const ratio of [1, 2]) {
  describe(`a run on the fake clock at device pixel ratio ${ratio}`, () => {
    let browser;
    let opened;
    before(async () => {
      browser = await launchChromium({ deviceScaleFactor: ratio });
      opened = await openPage(browser.context, { clock: true });
    });
    after(() => browser.close());

    it('moves, grows, shrinks and recolours the circle tick by tick, and ends at rest after tick 501', async () => {
      const { page } = opened;
      assert.equal(await findCircle(page, background), null);
      await page.click('#velmora button');
      // Start shows the blue circle at its start place before any tick.
      assertCircle(await findCircle(page, background), expectedCircle(0, 615, 615, 840, ratio), 0x00FF0000, ratio, 'Start');
      let now = 0;
      for (const [tick, left, colour, height, width, top] of ticks) {
        await page.clock.runFor(tick * interval - now);
        now = tick * interval;
        assertCircle(await findCircle(page, background), expectedCircle(left, height, width, top, ratio), colour, ratio,
          `tick ${tick}`);
      }
      await page.clock.runFor(501 * interval - now);
      assert.equal(await findCircle(page, background), null, 'hidden after tick 501');
      // And no further tick comes.
      const before = await readSurface(page, 0, 0, 461 * ratio, 200 * ratio);
      await page.clock.runFor(10 * interval);
      assert.deepEqual(await readSurface(page, 0, 0, 461 * ratio, 200 * ratio), before);
      assert.deepEqual(opened.requests, [page.url()]);
      assert.deepEqual(opened.errors, []);
    });

    it('starts again from the start place after a run, as on the first press', async () => {
      const { page } = opened;
      await page.click('#velmora button');
      await page.clock.runFor(interval);
      assertCircle(await findCircle(page, background), expectedCircle(13, 621, 618, 837, ratio), 0x00FE0114, ratio,
        'tick 1 of the second run');
      await page.clock.runFor(500 * interval);
      assert.equal(await findCircle(page, background), null);
    });

    it('wakes once a tick and makes no image for one: the surface\'s image lives for the run', async () => {
      const { page } = opened;
      await page.evaluate(() => {
        window.runCounts = { wakeUps: 0, images: 0 };
        const deliver = window._velmora_window_timer;
        window._velmora_window_timer = (desktop, index) => {
          ++window.runCounts.wakeUps;
          deliver(desktop, index);
        };
        const Made = window.ImageData;
        window.ImageData = function(...args) {
          ++window.runCounts.images;
          return new Made(...args);
        };
      });
      await page.click('#velmora button');
      await page.clock.runFor(510 * interval);
      assert.deepEqual(await page.evaluate(() => window.runCounts), { wakeUps: 501, images: 0 });
    });

    it('restarted just after tick 250, keeps the width, reaching over the title label and under the arrow', async () => {
      const { page } = opened;
      await page.click('#velmora button');
      await page.clock.runFor(250 * interval);
      await page.click('#velmora button');
      await page.clock.runFor(250 * interval);
      // Width 1365 + 750, height 615 + 1500, top 840 - 750: from 90 to 2205 twips down.
      const expected = expectedCircle(3250, 2115, 2115, 90, ratio);
      const column = await readSurface(page, Math.round(expected.centreX), 0, 1, 389 * ratio);
      const circle = column.map((row, y) => [y, row[0]]).filter(([, c]) => c[0] === 20 && c[2] === 5);
      const top = circle[0][0];
      const bottom = circle[circle.length - 1][0] + 1;
      assert.ok(Math.abs(top - 90 / 15 * ratio) <= 1.5 * ratio, `top ${top}`);
      assert.ok(Math.abs(bottom - 2205 / 15 * ratio) <= 1.5 * ratio, `bottom ${bottom}`);
      // The circle covers the title label; the arrow, a control of its own, covers the circle.
      assert.deepEqual(column[Math.round(10 * ratio)][0], [20, 250, 5]);
      const arrowTop = await page.evaluate(() => {
        const element = document.querySelector('#velmora canvas.control');
        const picture = element.getBoundingClientRect();
        const window = document.getElementById('velmora').getBoundingClientRect();
        const reached = document.elementFromPoint(picture.left + 23, picture.top + 1);
        return { top: picture.top - window.top, reached: reached === element };
      });
      assert.equal(arrowTop.top, 144);
      assert.ok(bottom > arrowTop.top * ratio, 'the circle passes under the arrow');
      assert.ok(arrowTop.reached, 'the arrow lies over the circle');
      await page.clock.runFor(251 * interval);
      assert.equal(await findCircle(page, background), null);
    });
  });
}
