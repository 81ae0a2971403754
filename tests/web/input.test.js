// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard, a touch tap and clicks in the page, on the fake clock.
'use strict';

const { describe, it, before, after, beforeEach } = require('node:test');
const assert = require('node:assert/strict');
const { launchChromium, openPage, findCircle } = require('./browser');

const background = [128, 128, 255];

/** Whether a run is going: a tick later the circle is on the surface. */
async function running(page) {
  await page.clock.runFor(100);
  return (await findCircle(page, background)) !== null;
}

async function focused(page) {
  return page.evaluate(() => document.activeElement.tagName);
}

describe('the keyboard', () => {
  let browser;
  let page;
  before(async () => {
    browser = await launchChromium();
  });
  after(() => browser.close());
  beforeEach(async () => {
    ({ page } = await openPage(browser.context, { clock: true }));
  });

  it('Tab cycles text box, Start and picture and never leaves the window; Shift+Tab goes back', async () => {
    assert.equal(await focused(page), 'TEXTAREA');
    const forward = [];
    for (let i = 0; i < 6; ++i) {
      await page.keyboard.press('Tab');
      forward.push(await focused(page));
    }
    assert.deepEqual(forward, ['BUTTON', 'CANVAS', 'TEXTAREA', 'BUTTON', 'CANVAS', 'TEXTAREA']);
    const back = [];
    for (let i = 0; i < 3; ++i) {
      await page.keyboard.press('Shift+Tab');
      back.push(await focused(page));
    }
    assert.deepEqual(back, ['CANVAS', 'BUTTON', 'TEXTAREA']);
    assert.equal(await running(page), false, 'moving the focus starts nothing');
  });

  for (const key of ['Space', 'Enter', 'NumpadEnter']) {
    it(`${key} on the focused Start starts a run, once`, async () => {
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'BUTTON');
      await page.keyboard.press(key);
      assert.equal(await running(page), true);
      // One press is one start: the next tick goes on from the first.
      const first = await findCircle(page, background);
      await page.clock.runFor(100);
      const second = await findCircle(page, background);
      assert.ok(second.right > first.right, 'the run goes on');
    });
  }

  for (const key of ['Space', 'Enter', 'NumpadEnter']) {
    it(`${key} in the text box or on the picture starts nothing`, async () => {
      await page.keyboard.press(key);
      await page.keyboard.press('Shift+Tab');
      assert.equal(await focused(page), 'CANVAS');
      await page.keyboard.press(key);
      assert.equal(await running(page), false);
    });
  }

  it('Shift+Enter and a held Enter\'s repeats do not press Start', async () => {
    await page.keyboard.press('Tab');
    await page.keyboard.press('Shift+Enter');
    assert.equal(await running(page), false, 'Shift+Enter');
    // A held key: one press, then repeats.
    await page.keyboard.down('Enter');
    await page.clock.runFor(300);
    const afterPress = await findCircle(page, background);
    await page.evaluate(() => {
      const button = document.activeElement;
      for (let i = 0; i < 3; ++i) {
        button.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', repeat: true, bubbles: true, cancelable: true }));
      }
    });
    await page.keyboard.up('Enter');
    await page.clock.runFor(100);
    const later = await findCircle(page, background);
    assert.ok(later.right > afterPress.right, 'the repeats did not restart the run');
  });
});

describe('the pointer', () => {
  let browser;
  let page;
  before(async () => {
    browser = await launchChromium({ hasTouch: true });
  });
  after(() => browser.close());
  beforeEach(async () => {
    ({ page } = await openPage(browser.context, { clock: true }));
  });

  it('a tap on Start starts a run', async () => {
    await page.tap('#velmora button');
    assert.equal(await running(page), true);
  });

  it('a click on Start starts a run, a second one restarts it', async () => {
    await page.click('#velmora button');
    await page.clock.runFor(1000);
    const going = await findCircle(page, background);
    await page.click('#velmora button');
    await page.clock.runFor(100);
    const restarted = await findCircle(page, background);
    assert.ok(restarted.left < going.left, 'back at the start');
  });

  // In CSS pixels of the window: the title label, the picture, the text box, the circle's place,
  // the hidden strip, the bare background.
  for (const [what, x, y] of [['title label', 240, 12], ['picture', 247, 170], ['text box', 200, 300],
    ['circle\'s place', 20, 76], ['strip\'s place', 16, 100], ['background', 400, 100]]) {
    it(`a click or tap on the ${what} starts nothing`, async () => {
      const origin = await page.evaluate(() => {
        const box = document.getElementById('velmora').getBoundingClientRect();
        return [box.left, box.top];
      });
      await page.mouse.click(origin[0] + x, origin[1] + y);
      await page.touchscreen.tap(origin[0] + x, origin[1] + y);
      assert.equal(await running(page), false);
    });
  }
});
