// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The web's own checks of the page: html-validate on its HTML; axe-core with every rule, best
// practices included, at rest, during a run and with the error report; and Lighthouse on the
// served folder, desktop and mobile, in Debian's Chromium.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { launchChromium, openPage, pageUrl } = require('./browser');
const { serve } = require('./server');

describe('html-validate', () => {
  for (const [what, file] of [['velmora.html', process.env.VELMORA_PAGE],
    ['the served index.html', path.join(process.env.VELMORA_SERVED, 'index.html')]]) {
    it(`finds nothing wrong in ${what}`, async () => {
      const { HtmlValidate } = require('html-validate');
      const validator = new HtmlValidate({ extends: ['html-validate:recommended'] });
      const report = await validator.validateFile(file);
      const messages = report.results.flatMap((result) => result.messages)
        .map((m) => `${m.line}:${m.column} ${m.ruleId} ${m.message}`);
      assert.deepEqual(messages, []);
    });
  }
});

describe('axe-core, every rule', () => {
  let browser;
  const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  before(async () => {
    browser = await launchChromium();
  });
  after(() => browser.close());

  // axe waits on timers, which the page's fake clock keeps still: it is moved on until axe is done.
  async function violations(page) {
    await page.evaluate(axe);
    await page.evaluate(() => {
      const rules = Object.fromEntries(window.axe.getRules().map((rule) => [rule.ruleId, { enabled: true }]));
      window.axe.run(document, { rules, resultTypes: ['violations'] }).then((result) => {
        window.axeFound = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      }, (error) => {
        window.axeFound = [`axe failed: ${error}`];
      });
    });
    while (!(await page.evaluate(() => window.axeFound !== undefined))) await page.clock.runFor(10);
    return page.evaluate(() => {
      const found = window.axeFound;
      delete window.axeFound;
      return found;
    });
  }

  it('at rest, during a run and with the error report', async () => {
    const { page } = await openPage(browser.context, { clock: true, newPage: true });
    assert.deepEqual(await violations(page), [], 'at rest');
    await page.click('#velmora button');
    await page.clock.runFor(250 * 100);
    assert.deepEqual(await violations(page), [], 'during a run');
    const failed = await openPage(browser.context,
      { clock: true, newPage: true, url: `${pageUrl('VELMORA_TEST_PAGE')}#fail-at=1` });
    assert.equal(await failed.page.getAttribute('html', 'data-state'), 'ended');
    assert.deepEqual(await violations(failed.page), [], 'with the error report');
  });
});

// Lighthouse is ES modules alone, which NODE_PATH does not reach: imported by its files' addresses.
const importFromLighthouse = (file) =>
  import(pathToFileURL(path.join(path.dirname(require.resolve('lighthouse/package.json')), file)).href);

describe('Lighthouse on the served folder', () => {
  let folder;
  let server;
  let chrome;
  let lighthouse;
  before(async () => {
    folder = process.env.VELMORA_SERVED;
    server = await serve(folder);
    const launcher = require('chrome-launcher');
    const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-default-apps', '--disable-extensions'];
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    chrome = await launcher.launch({ chromePath: process.env.VELMORA_CHROMIUM || '/usr/lib/chromium/chromium',
      chromeFlags: flags, userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-lighthouse-')) });
    lighthouse = (await importFromLighthouse('core/index.js')).default;
  });
  after(async () => {
    if (chrome) await chrome.kill();
    await server.close();
  });

  for (const formFactor of ['desktop', 'mobile']) {
    it(`scores 100 for accessibility, best practices and SEO on ${formFactor}`, { timeout: 120000 }, async (t) => {
      const config = formFactor === 'desktop' ? (await importFromLighthouse('core/config/desktop-config.js')).default
        : undefined;
      const result = await lighthouse(server.url, { port: chrome.port, output: 'json', logLevel: 'error',
        onlyCategories: ['accessibility', 'best-practices', 'seo'] }, config);
      const { categories, audits } = result.lhr;
      const scores = Object.fromEntries(Object.values(categories).map((c) => [c.id, c.score]));
      t.diagnostic(JSON.stringify(scores));
      const failing = Object.values(categories).flatMap((c) => c.auditRefs)
        .map((ref) => audits[ref.id]).filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative'
          && a.scoreDisplayMode !== 'manual' && a.scoreDisplayMode !== 'notApplicable')
        .map((a) => a.id);
      assert.deepEqual(failing, []);
      assert.deepEqual(scores, { accessibility: 1, 'best-practices': 1, seo: 1 });
    });
  }
});
