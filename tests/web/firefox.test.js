// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The second engine: Debian's Firefox ESR, headless, driven over WebDriver BiDi. The window at rest,
// and nothing asked for during a run.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launchFirefox, pageUrl } = require('./browser');

const reference = JSON.parse(fs.readFileSync(path.join(__dirname, 'references', 'rest.json'), 'utf8'));

describe('in Firefox', () => {
  let firefox;
  let page;
  const requests = [];
  before(async () => {
    firefox = await launchFirefox({ activeWindow: false });
    const { browser } = firefox;
    page = (await browser.pages())[0] || (await browser.newPage());
    await page.setViewport({ width: 640, height: 480 });
    page.on('request', (request) => requests.push(request.url()));
    await page.goto(pageUrl());
    await page.waitForSelector('html[data-state]');
  });
  after(async () => {
    await firefox.close();
  });

  it('shows the window at rest as the reference says', async (t) => {
    assert.equal(await page.$eval('html', (html) => html.dataset.state), 'shown');
    assert.equal(await page.$eval('title', (title) => title.textContent), reference.caption);
    const shown = await page.evaluate((controls) => {
      const window = document.getElementById('velmora').getBoundingClientRect();
      const canvas = document.querySelector('#velmora canvas');
      return {
        size: [window.width, window.height],
        places: controls.map((control) => {
          const box = document.querySelector(control.selector).getBoundingClientRect();
          return [box.left - window.left, box.top - window.top, box.width, box.height];
        }),
        focus: [document.activeElement.tagName, document.activeElement.selectionStart],
        backing: [canvas.width, canvas.height],
        bar: (() => {
          const box = document.querySelector('#velmora textarea');
          return box.offsetWidth - box.clientWidth;
        })(),
      };
    }, reference.controls);
    // Firefox on Linux overlays its scroll bars on the text: the bar takes no room.
    t.diagnostic(`text box scroll bar: ${shown.bar} px`);
    assert.deepEqual(shown.size, [reference.client.width, reference.client.height]);
    assert.deepEqual(shown.places, reference.controls.map((control) => control.place));
    assert.deepEqual(shown.focus, ['TEXTAREA', 0]);
    assert.deepEqual(shown.backing, [reference.client.width, reference.client.height]);
    const samples = await page.evaluate((points) => {
      const context = document.querySelector('#velmora canvas').getContext('2d');
      return points.map(([x, y]) => [...context.getImageData(x, y, 1, 1).data.slice(0, 3)]);
    }, reference.surface.map((sample) => sample.at));
    assert.deepEqual(samples, reference.surface.map((sample) => sample.colour));
  });

  it('asks for nothing during a run', async () => {
    await page.click('#velmora button');
    // Some twenty ticks on the real clock, the circle's right edge past 60 px; the whole run, tick
    // by tick, is the behaviour table's.
    await page.waitForFunction(() => document.querySelector('#velmora canvas').getContext('2d')
      .getImageData(60, 76, 1, 1).data[0] !== 128, { timeout: 120000 });
    // Firefox reports the page's own data: addresses (picture, icon) as requests; they are
    // decoded from the page itself. Nothing else is asked for.
    assert.deepEqual(requests.filter((url) => !url.startsWith('data:') && url !== page.url()), []);
    assert.deepEqual(await page.evaluate(() => performance.getEntriesByType('resource').length), 0);
  });
});
