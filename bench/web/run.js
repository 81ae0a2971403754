// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// node run.js BUILD-DIR ROUNDS SECONDS: the CPU of a run of velmora.html and of the animated plain
// page (bench/web/animated.html), side by side, each in a headless Chromium of its own from
// file://: both shown, Start pressed in each, one after the other (the order alternating from
// round to round), and each browser's processes' CPU over the next SECONDS. Prints one line of
// JSON a round: for each page, seconds of CPU by kind of process (browser, renderer, GPU,
// utility...). VELMORA_BENCH_PAGE names another page in velmora.html's place.
// scripts/measure-performance.py --web runs it and makes the table.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');

const build = process.argv[2] || 'build-web';
const rounds = Number(process.argv[3] || 21);
const seconds = Number(process.argv[4] || 51);
const pages = {
  velmora: { file: process.env.VELMORA_BENCH_PAGE || path.resolve(build, 'app', 'velmora.html'), shown: () => document.documentElement.dataset.state === 'shown',
    start: '#velmora button' },
  animated: { file: path.resolve(build, 'bench', 'web', 'animated.html'),
    shown: () => performance.getEntriesByName('velmora-shown').length > 0, start: 'button' },
};

// The scheduler's own account of the process's threads, to the nanosecond.
function cpuSeconds(pid) {
  let total = 0;
  for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
    try {
      total += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
    } catch {
      // A thread that ended meanwhile: its time is in the process's, which /proc keeps for the living.
    }
  }
  return total / 1e9;
}

// Each of the browser's processes, by the browser's own list of them.
async function processes(session) {
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  return processInfo.map((process) => ({ pid: process.id, type: process.type }));
}

async function cpuByKind(session) {
  const byKind = {};
  for (const { pid, type } of await processes(session)) {
    let cpu = 0;
    try {
      cpu = cpuSeconds(pid);
    } catch {
      continue;
    }
    byKind[`${pid}:${type}`] = cpu;
  }
  return byKind;
}

// The browsers open now, closed on the way out, by Ctrl-C or SIGTERM too.
const browsers = new Set();
for (const signal of ['SIGINT', 'SIGTERM']) {
  process.on(signal, async () => {
    await Promise.all([...browsers].map((browser) => browser.close().catch(() => {})));
    process.exit(signal === 'SIGINT' ? 130 : 143);
  });
}

async function open(name) {
  const browser = await chromium.launch({
    handleSIGINT: false,
    handleSIGTERM: false,
    executablePath: process.env.VELMORA_CHROMIUM || '/usr/lib/chromium/chromium',
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--disable-default-apps', '--disable-extensions', '--mute-audio'],
    ignoreDefaultArgs: ['--hide-scrollbars'],
  });
  browsers.add(browser);
  const context = await browser.newContext({ viewport: { width: 640, height: 480 }, deviceScaleFactor: 1 });
  const tab = await context.newPage();
  await tab.goto(pathToFileURL(pages[name].file).href);
  await tab.waitForFunction(pages[name].shown);
  const session = await browser.newBrowserCDPSession();
  return { browser, tab, session };
}

(async () => {
  const names = Object.keys(pages);
  for (let round = 0; round < rounds; ++round) {
    const order = round % 2 ? [...names].reverse() : names;
    const open_ = {};
    try {
      for (const name of order) open_[name] = await open(name);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const before = {};
      for (const name of order) before[name] = await cpuByKind(open_[name].session);
      for (const name of order) await open_[name].tab.click(pages[name].start);
      await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
      const result = { order };
      for (const name of order) {
        const after = await cpuByKind(open_[name].session);
        const kinds = {};
        for (const [key, cpu] of Object.entries(after)) {
          const kind = key.split(':')[1];
          kinds[kind] = (kinds[kind] || 0) + cpu - (before[name][key] || 0);
        }
        result[name] = kinds;
      }
      console.log(JSON.stringify(result));
    } finally {
      for (const { browser } of Object.values(open_)) {
        await browser.close();
        browsers.delete(browser);
      }
    }
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
