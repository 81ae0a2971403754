// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// node compare.js BUILD-DIR [RATIO]: what the animated plain page draws against what velmora.html
// draws, tick by tick on the browser's fake clock in headless Chromium: the circle's bounds and
// fill from each canvas, and the pixels that differ within them.
'use strict';

const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { launchChromium, findCircle, readSurface } = require('../../tests/web/browser');

const build = process.argv[2] || 'build-web';
const ratio = Number(process.argv[3] || 1);
const background = [128, 128, 255];

(async () => {
  const browser = await launchChromium({ deviceScaleFactor: ratio });
  try {
    const open = async (file) => {
      const tab = await browser.context.newPage();
      await tab.goto(pathToFileURL(path.resolve(build, file)).href);
      await tab.waitForFunction(() => performance.getEntriesByName('velmora-shown').length > 0);
      return tab;
    };
    const ours = await open('app/velmora.html');
    const plain = await open('bench/web/animated.html');
    // The clock is the context's: one for both pages, installed once both are shown.
    await ours.clock.install({ time: 0 });
    await ours.clock.pauseAt(1000);
    await ours.click('button');
    await plain.click('button');
    let now = 0;
    let worst = 0;
    let fills = 0;
    let differing = 0;
    let far = 0;
    let compared = 0;
    let offRing = 0;
    for (let tick = 1; tick <= 501; ++tick) {
      await ours.clock.runFor((tick - now) * 100);
      now = tick;
      const a = await findCircle(ours, background);
      const b = await findCircle(plain, background);
      if (!a || !b) {
        if (a || b) console.log(`tick ${tick}: the circle shown on one page only`);
        continue;
      }
      worst = Math.max(worst, ...['left', 'right', 'top', 'bottom'].map((edge) => Math.abs(a[edge] - b[edge])));
      if (a.centre.join() !== b.centre.join()) ++fills;
      const left = Math.min(a.left, b.left);
      const top = Math.min(a.top, b.top);
      const width = Math.max(a.right, b.right) - left;
      const height = Math.max(a.bottom, b.bottom) - top;
      const [x, y] = [await readSurface(ours, left, top, width, height), await readSurface(plain, left, top, width, height)];
      // Where the circle is in an undisturbed run, in twips: its width sets its diameter.
      const twips = tick <= 250 ? 615 + 3 * tick : 2115 - 3 * tick;
      const radius = twips / 30 * ratio;
      const centreY = 76.5 * ratio;
      const centreX = (13 * tick + twips / 2) / 15 * ratio;
      x.forEach((row, i) => row.forEach((pixel, j) => {
        const most = Math.max(...pixel.map((c, k) => Math.abs(c - y[i][j][k])));
        ++compared;
        if (most) ++differing;
        const reach = Math.hypot(left + j + 0.5 - centreX, top + i + 0.5 - centreY);
        // The outline is a pixel wide just inside the disc's edge, and antialiased on both sides.
        if (most && Math.abs(reach - (radius - ratio / 2)) > ratio / 2 + 1) ++offRing;
        if (most > 64) ++far;
      }));
    }
    console.log(`device pixel ratio ${ratio}, 501 ticks: the circle's edges at most ${worst} px apart, ` +
      `${fills} ticks with another fill at the centre; within the circle's bounds ${differing} of ${compared} pixels ` +
      `differ (${(100 * differing / compared).toFixed(1)} %), ${far} by more than 64 in a channel, ${offRing} of them ` +
      `off the outline's ring`);
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
