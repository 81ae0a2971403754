// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's content security policy, by what it does: the page's own program compiles and runs,
// and nothing else does, nor asks for anything.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { launchChromium, openPage } = require('./browser');

describe('the page\'s policy', () => {
  let browser;
  let opened;
  before(async () => {
    browser = await launchChromium();
    opened = await openPage(browser.context);
  });
  after(() => browser.close());

  it('lets the page\'s own program compile and start', async () => {
    assert.equal(await opened.page.getAttribute('html', 'data-state'), 'shown');
  });

  it('refuses code made from text, requests, and script that is not the page\'s own', async () => {
    const refused = await opened.page.evaluate(async () => {
      // In a task of the page's own: the test's evaluation itself may make code from text.
      await new Promise((resolve) => setTimeout(resolve, 0));
      const refuses = async (attempt) => {
        try {
          await attempt();
          return false;
        } catch {
          return true;
        }
      };
      const handler = document.createElement('button');
      handler.setAttribute('onclick', 'window.handlerRan = true');
      document.body.appendChild(handler);
      handler.click();
      handler.remove();
      const injected = document.createElement('script');
      injected.textContent = 'window.injectedRan = true';
      document.body.appendChild(injected);
      injected.remove();
      return {
        eval: await refuses(() => eval('1')),
        function: await refuses(() => new Function('return 1')()),
        fetch: await refuses(() => fetch(location.href)),
        data: await refuses(() => fetch('data:text/plain,x')),
        handler: !window.handlerRan,
        injected: !window.injectedRan,
      };
    });
    assert.deepEqual(refused, { eval: true, function: true, fetch: true, data: true, handler: true, injected: true });
    assert.deepEqual(opened.requests, [opened.page.url()]);
  });
});
