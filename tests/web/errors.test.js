// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A refused control operation in the test build of the page: the toolkit's report in the page,
// and nothing after it.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { launchChromium, openPage, readSurface, pageUrl } = require('./browser');

// Control operations of the load, of a press of Start and of one tick.
const load = 7;
const start = 6;
const tick = 8;

async function surface(page) {
  return readSurface(page, 0, 0, 461, 200);
}

async function report(page) {
  return page.evaluate(() => {
    const box = document.getElementById('velmora-report');
    return box && { role: box.getAttribute('role'), caption: box.querySelector('h2').textContent,
      text: box.querySelector('p').textContent, focus: document.activeElement.textContent,
      focusInside: box.contains(document.activeElement) };
  });
}

describe('a refused control operation', () => {
  let browser;
  before(async () => {
    browser = await launchChromium();
  });
  after(() => browser.close());

  const cases = [
    ['at load, the report shows before anything else can happen', 1, 0],
    ['enabling the timer, the circle stays shown and still', load + 5, 0],
    ['midway through the sixth tick, no further tick comes', load + start + 5 * tick + 4, 6],
  ];
  for (const [what, failAt, ticks] of cases) {
    it(what, async () => {
      const { page, requests, errors } = await openPage(browser.context,
        { clock: true, newPage: true, url: `${pageUrl('VELMORA_TEST_PAGE')}#fail-at=${failAt}` });
      if (failAt > load) {
        assert.equal(await report(page), null);
        await page.click('#velmora button');
        await page.clock.runFor(ticks * 100);
      }
      const shown = await report(page);
      assert.ok(shown, 'the report is shown');
      assert.equal(shown.role, 'alertdialog');
      assert.equal(shown.caption, 'www.velmora.example  Физика и астрономия');
      assert.match(shown.text, /^Грешка при изпълнение 380:\n\nНевалидна стойност на свойство\n\(.*refused by the test\)$/);
      assert.equal(shown.focus, 'OK');
      assert.equal(await page.getAttribute('html', 'data-state'), 'ended');
      assert.equal(errors.filter((line) => line.includes('Velmora: ')).length, 1, errors.join('\n'));

      // Nothing moves any more, and nothing takes input: not Start, not a key.
      const still = await surface(page);
      await page.clock.runFor(2000);
      await page.mouse.click(await page.evaluate(() => document.getElementById('velmora').getBoundingClientRect().left + 40),
        await page.evaluate(() => document.getElementById('velmora').getBoundingClientRect().top + 20));
      await page.keyboard.press('Tab');
      await page.clock.runFor(1000);
      assert.deepEqual(await surface(page), still);
      assert.equal((await report(page)).focus, 'OK', 'the focus stays on the report\'s button');

      // Closing the report ends the program: the window goes with it.
      await page.keyboard.press('Enter');
      assert.equal(await page.getAttribute('html', 'data-state'), 'closed');
      assert.equal(await page.$('#velmora'), null);
      assert.deepEqual(requests, [page.url().replace(/#.*/, '')]);
    });
  }
});
