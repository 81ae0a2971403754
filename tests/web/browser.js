// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the browser tests share: Debian's Chromium headless, the page from file://, and the
// window's surface read back from its canvas.
'use strict';

const { chromium } = require('playwright-core');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const pageUrl = (variable = 'VELMORA_PAGE') => pathToFileURL(process.env[variable]).href;

const chromiumArgs = [
  '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-default-apps', '--disable-extensions', '--mute-audio',
];

/** A fresh profile each time: nothing of an earlier run is found. */
async function launchChromium(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-chromium-'));
  // The screen's own scale, as a desktop's scaling sets it, where emulation would lay the page out
  // in CSS pixels and scale it afterwards.
  const system = options.systemScale ? { viewport: null, deviceScaleFactor: undefined } : {};
  const args = options.systemScale
    ? [`--force-device-scale-factor=${options.systemScale}`, '--window-size=640,600'] : [];
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.VELMORA_CHROMIUM || '/usr/lib/chromium/chromium',
    headless: true,
    args: chromiumArgs.concat(args, options.args || []),
    // The text box's scroll bar is part of what is tested.
    ignoreDefaultArgs: ['--hide-scrollbars'],
    viewport: options.viewport || { width: 640, height: 480 },
    deviceScaleFactor: options.deviceScaleFactor || 1,
    ...system,
    hasTouch: !!options.hasTouch,
    javaScriptEnabled: options.javaScriptEnabled !== false,
    locale: 'bg-BG',
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

/**
 * Debian's Firefox ESR headless over WebDriver BiDi, in a fresh profile; with `activeWindow`, its
 * window behaves as the active one, so that the page gets the system focus.
 */
async function launchFirefox({ activeWindow = true } = {}) {
  const puppeteer = require('puppeteer-core');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.VELMORA_FIREFOX || '/usr/lib/firefox-esr/firefox-esr',
    headless: true,
    userDataDir: profile,
    protocol: 'webDriverBiDi',
    extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false, 'app.update.enabled': false,
      'datareporting.policy.dataSubmissionEnabled': false, 'network.captive-portal-service.enabled': false,
      // A headless window is never the active one: focus as in a window that is.
      ...(activeWindow ? { 'focusmanager.testmode': true } : {}) },
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

/** The page opened and shown; with `clock`, on the browser's fake clock from its first script. */
async function openPage(context, options = {}) {
  const page = (!options.newPage && context.pages()[0]) || (await context.newPage());
  const requests = [];
  const errors = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    // The tests' own reading of the canvas draws Chromium's advice; the page never reads it.
    if (message.text().startsWith('Canvas2D: Multiple readback')) return;
    if (message.type() === 'error' || message.type() === 'warning') errors.push(message.text());
  });
  // Running until the window is shown: the program starts after the frame that first shows it.
  if (options.clock) {
    await page.clock.install({ time: 0 });
    await page.clock.resume();
  }
  await page.goto(options.url || pageUrl());
  await page.waitForSelector('html[data-state]', { state: 'attached' });
  // From here the fake clock moves only when a test moves it.
  if (options.clock) await page.clock.pauseAt(60000);
  return { page, requests, errors };
}

/** The canvas's device pixels in a rectangle, as [r, g, b] triples by row. */
async function readSurface(page, left, top, width, height) {
  return page.evaluate(([l, t, w, h]) => {
    const canvas = document.querySelector('#velmora canvas');
    const data = canvas.getContext('2d').getImageData(l, t, w, h).data;
    const rows = [];
    for (let y = 0; y < h; ++y) {
      const row = [];
      for (let x = 0; x < w; ++x) {
        const i = (y * w + x) * 4;
        row.push([data[i], data[i + 1], data[i + 2]]);
      }
      rows.push(row);
    }
    return rows;
  }, [left, top, width, height]);
}

async function pixel(page, x, y) {
  return (await readSurface(page, x, y, 1, 1))[0][0];
}

/** 0x00BBGGRR as [r, g, b]. */
function rgb(colour) {
  return [colour & 255, (colour >>> 8) & 255, (colour >>> 16) & 255];
}

/** Where a control of the page lies, in CSS pixels from the window's top-left corner. */
async function placeOf(page, selector) {
  return page.evaluate((s) => {
    const element = document.querySelector(s);
    if (!element || element.hidden) return null;
    const box = element.getBoundingClientRect();
    const window = document.getElementById('velmora').getBoundingClientRect();
    return { left: box.left - window.left, top: box.top - window.top, width: box.width, height: box.height };
  }, selector);
}

/**
 * The circle on the surface along its centre row and column: where it starts and ends, in
 * device pixels, and the colour at its centre; null when no pixel differs from the background.
 */
async function findCircle(page, background) {
  return page.evaluate((bg) => {
    const canvas = document.querySelector('#velmora canvas');
    const { width, height } = canvas;
    const data = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const at = (x, y) => [data[(y * width + x) * 4], data[(y * width + x) * 4 + 1], data[(y * width + x) * 4 + 2]];
    const differs = (x, y) => at(x, y).some((c, i) => c !== bg[i]);
    // The circle is the only thing drawn on the surface below the title label.
    const labelBottom = Math.round(height * 375 / 5835) + 1;
    let rows = [];
    for (let y = labelBottom; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        if (differs(x, y)) { rows.push(y); break; }
      }
    }
    if (!rows.length) return null;
    let cols = [];
    for (let x = 0; x < width; ++x) {
      for (let y = labelBottom; y < height; ++y) {
        if (differs(x, y)) { cols.push(x); break; }
      }
    }
    const left = cols[0];
    const right = cols[cols.length - 1] + 1;
    const cy = Math.floor((rows[0] + rows[rows.length - 1] + 1) / 2);
    const cx = Math.floor((left + right) / 2);
    return { left, right, top: rows[0], bottom: rows[rows.length - 1] + 1, centre: at(Math.min(cx, width - 1), cy) };
  }, background);
}

module.exports = { launchChromium, launchFirefox, openPage, readSurface, pixel, rgb, placeOf, findCircle, pageUrl };
