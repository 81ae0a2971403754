// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The folder for a web server, in Chromium on 127.0.0.1: an app with its manifest, opened with the
// network gone after the first visit, a whole run then, and a new version served and taken.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launchChromium, findCircle } = require('./browser');
const { serve } = require('./server');

const served = process.env.VELMORA_SERVED;

/** The folder made again from a page, by the build's own script. */
function makeFolder(page, folder) {
  const manifest = JSON.parse(fs.readFileSync(path.join(served, 'velmora.webmanifest'), 'utf8'));
  const icons = manifest.icons.map((icon) => path.join(served, icon.src));
  execFileSync(process.env.VELMORA_PYTHON, [process.env.VELMORA_MAKE_SERVED, page, folder, manifest.name,
    manifest.description, manifest.theme_color, ...icons]);
}

describe('the served folder', () => {
  let folder;
  let server;
  let browser;
  let page;
  before(async () => {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-served-'));
    fs.cpSync(served, folder, { recursive: true });
    server = await serve(folder);
    browser = await launchChromium();
    page = browser.context.pages()[0];
  });
  after(async () => {
    await browser.close();
    await server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  });

  const shown = async () => {
    await page.waitForSelector('html[data-state]', { state: 'attached' });
    return page.getAttribute('html', 'data-state');
  };
  const version = () => /velmora-[0-9a-f]+/.exec(fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8'))[0];

  it('is an app on the first visit: the window, its manifest and its worker in control', async () => {
    await page.goto(server.url);
    assert.equal(await shown(), 'shown');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await page.waitForFunction((name) => caches.keys().then((keys) => keys.includes(name)), version());
    const session = await browser.context.newCDPSession(page);
    const { errors, data } = await session.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    const window = await page.evaluate(() => ({
      background: getComputedStyle(document.getElementById('velmora')).backgroundColor,
      description: document.querySelector('meta[name=description]').content,
    }));
    const hex = (rgb) => `#${rgb.match(/\d+/g).map((c) => Number(c).toString(16).padStart(2, '0')).join('')}`;
    assert.equal(manifest.theme_color, hex(window.background), 'the theme is the window\'s colour');
    assert.equal(manifest.description, window.description);
    assert.deepEqual([manifest.lang, manifest.display], ['bg', 'standalone']);
    const sizes = manifest.icons.map((icon) => icon.sizes);
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), sizes.join());
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
  });

  it('opens with the network gone, asking the server nothing, and plays a whole run', async () => {
    await browser.context.setOffline(true);
    const asked = server.asked.length;
    await page.clock.install({ time: 0 });
    await page.reload();
    assert.equal(await shown(), 'shown');
    await page.clock.pauseAt(60000);
    assert.equal(server.asked.length, asked, server.asked.slice(asked).join());
    await page.click('#velmora button');
    await page.clock.runFor(250 * 100);
    assert.ok(await findCircle(page, [128, 128, 255]), 'the circle on its way');
    await page.clock.runFor(251 * 100);
    assert.equal(await findCircle(page, [128, 128, 255]), null, 'at rest after the run');
    assert.equal(await page.textContent('#velmora-status'), 'Анимацията завърши.');
  });

  it('takes a new version when one is served, and keeps it for the next time offline', async () => {
    await browser.context.setOffline(false);
    const first = version();
    const page2 = path.join(folder, 'new-version.html');
    fs.writeFileSync(page2, fs.readFileSync(process.env.VELMORA_PAGE, 'utf8')
      .replace('<html lang="bg">', '<html lang="bg" data-version="2">'));
    makeFolder(page2, folder);
    assert.notEqual(version(), first);
    // The clock running again: the program starts after the frame that first shows the window.
    await page.clock.resume();
    await page.reload();
    assert.equal(await shown(), 'shown');
    assert.equal(await page.getAttribute('html', 'data-version'), '2');
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction((name) => caches.keys().then((keys) => keys.length === 1 && keys[0] === name),
      version());
    // The new worker in control, nothing of it still installing or waiting.
    await page.waitForFunction(() => navigator.serviceWorker.getRegistration().then((r) => !r.installing
      && !r.waiting && r.active.state === 'activated' && navigator.serviceWorker.controller === r.active));
    await browser.context.setOffline(true);
    // The next time is a new tab, as a pupil opens it again: a reload through the browser's protocol
    // just after a worker has taken over has been seen, rarely, never to commit.
    page = await browser.context.newPage();
    await page.goto(server.url, { waitUntil: 'commit' });
    assert.equal(await shown(), 'shown');
    assert.equal(await page.getAttribute('html', 'data-version'), '2');
    // Nothing of the old version is kept.
    await page.waitForFunction((name) => caches.keys().then((keys) => keys.join() === name), version());
  });
});
