// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's own controls as the desktops show them: the focus seen on each, in both engines; the
// two-pixel edges; and what a screen reader hears of a run.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { launchChromium, launchFirefox, openPage, pageUrl } = require('./browser');

// The desktop's focus rectangle lies this many pixels inside each control's edge.
const focusInsets = [['#velmora textarea', 2], ['#velmora button', 4], ['#velmora canvas.control', 0]];

/** Black pixels on the ring this far inside a control's box, from a screenshot of the control. */
function blackOnRing([base64, inset]) {
  return new Promise((resolve) => {
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const { width, height } = canvas;
      const data = context.getImageData(0, 0, width, height).data;
      const black = (x, y) => data[(y * width + x) * 4] < 64 && data[(y * width + x) * 4 + 1] < 64
        && data[(y * width + x) * 4 + 2] < 64;
      let count = 0;
      let length = 0;
      for (let x = inset; x < width - inset; ++x) {
        length += 2;
        count += black(x, inset) + black(x, height - 1 - inset);
      }
      for (let y = inset + 1; y < height - 1 - inset; ++y) {
        length += 2;
        count += black(inset, y) + black(width - 1 - inset, y);
      }
      resolve(count / length);
    };
    image.src = `data:image/png;base64,${base64}`;
  });
}

async function focusSeen(page, screenshot) {
  const seen = [];
  for (const [selector, inset] of focusInsets) {
    await page.evaluate((s) => document.querySelector(s).focus(), selector);
    const focused = await page.evaluate(blackOnRing, [await screenshot(selector), inset]);
    await page.evaluate((s) => document.querySelector(s).blur(), selector);
    const plain = await page.evaluate(blackOnRing, [await screenshot(selector), inset]);
    seen.push([selector, focused - plain > 0.3]);
  }
  return seen;
}

describe('the focus', () => {
  it('is seen on every control in Chromium, where the desktop draws its dotted rectangle', async () => {
    const browser = await launchChromium();
    try {
      const { page } = await openPage(browser.context);
      const seen = await focusSeen(page,
        async (selector) => (await page.locator(selector).screenshot()).toString('base64'));
      assert.deepEqual(seen, focusInsets.map(([selector]) => [selector, true]));
    } finally {
      await browser.close();
    }
  });

  it('is seen on every control in Firefox', async () => {
    const { browser, close } = await launchFirefox();
    try {
      // A tab of its own, brought to the front: the first one never has the window's focus.
      const page = await browser.newPage();
      await page.bringToFront();
      await page.setViewport({ width: 640, height: 480 });
      await page.goto(pageUrl());
      await page.waitForSelector('html[data-state=shown]');
      const seen = await focusSeen(page, async (selector) => {
        const box = await page.$eval(selector, (e) => {
          const r = e.getBoundingClientRect();
          return { x: r.left, y: r.top, width: r.width, height: r.height };
        });
        return page.screenshot({ clip: box, encoding: 'base64' });
      });
      assert.deepEqual(seen, focusInsets.map(([selector]) => [selector, true]));
    } finally {
      await close();
    }
  });
});

describe('the edges and what is heard, in Chromium', () => {
  let browser;
  let page;
  before(async () => {
    browser = await launchChromium();
    ({ page } = await openPage(browser.context, { clock: true }));
  });
  after(() => browser.close());

  /** Pixels of the page's screen, from outside a control's edge inwards on its middle row and column. */
  async function edge(selector) {
    const box = await page.$eval(selector, (e) => {
      const r = e.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    });
    const png = await page.screenshot();
    return page.evaluate(([base64, [left, top, width, height]]) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => {
        const canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        const hex = (x, y) => [...context.getImageData(x, y, 1, 1).data.slice(0, 3)]
          .map((c) => c.toString(16).padStart(2, '0')).join('');
        const middleX = left + Math.floor(width / 3);
        const middleY = top + Math.floor(height / 2);
        resolve({
          top: [hex(middleX, top), hex(middleX, top + 1)],
          left: [hex(left, middleY), hex(left + 1, middleY)],
          bottom: [hex(middleX, top + height - 1), hex(middleX, top + height - 2)],
          right: [hex(left + width - 1, middleY), hex(left + width - 2, middleY)],
        });
      };
      image.src = `data:image/png;base64,${base64}`;
    }), [png.toString('base64'), box]);
  }

  // Outer then inner line of each side, in the desktop's shades.
  const raised = { top: ['e3e3e3', 'ffffff'], left: ['e3e3e3', 'ffffff'], bottom: ['696969', 'a0a0a0'],
    right: ['696969', 'a0a0a0'] };
  const sunken = { top: ['a0a0a0', '696969'], left: ['a0a0a0', '696969'], bottom: ['ffffff', 'e3e3e3'],
    right: ['ffffff', 'e3e3e3'] };

  it('draws the text box sunken and the button raised, sunken while it is pressed', async () => {
    await page.evaluate(() => document.activeElement.blur());
    const text = await edge('#velmora textarea');
    // The scroll bar lies inside the frame's right side.
    assert.deepEqual({ ...text, right: text.right.slice(0, 1) }, { ...sunken, right: sunken.right.slice(0, 1) });
    assert.deepEqual(await edge('#velmora button'), raised);
    const box = await page.$eval('#velmora button', (e) => e.getBoundingClientRect().toJSON());
    await page.mouse.move(box.left + 5, box.top + 5);
    await page.mouse.down();
    assert.deepEqual(await edge('#velmora button'), sunken);
    await page.mouse.move(box.left - 40, box.top + 200);
    await page.mouse.up();
  });

  it('says in its live region that a run started, started again and ended, the circle never in the tree', async () => {
    const status = () => page.$eval('#velmora-status', (e) => [e.getAttribute('aria-live'), e.textContent.trim()]);
    const session = await page.context().newCDPSession(page);
    const tree = async () => {
      const { nodes } = await session.send('Accessibility.getFullAXTree');
      return nodes.filter((n) => !n.ignored && !(n.parentId && n.role?.value === 'StaticText'))
        .map((n) => `${n.role?.value}:${n.name?.value ?? ''}`).filter((n) => !n.includes('Анимацията')).sort();
    };
    const atRest = await tree();
    await page.click('#velmora button');
    assert.deepEqual(await status(), ['polite', 'Анимацията започна.']);
    await page.clock.runFor(100 * 100);
    assert.deepEqual(await tree(), atRest, 'the circle adds nothing to the accessibility tree');
    await page.click('#velmora button');
    assert.deepEqual(await status(), ['polite', 'Анимацията започна отначало.']);
    await page.click('#velmora button');
    assert.deepEqual(await status(), ['polite', 'Анимацията започна отначало.'], 'said again');
    await page.clock.runFor(501 * 100);
    assert.deepEqual(await status(), ['polite', 'Анимацията завърши.']);
  });
});
