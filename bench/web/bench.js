// SPDX-FileCopyrightText: 2026 The Velmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// node bench.js BUILD-DIR: the page's size; navigation to the first complete frame in headless
// Chromium and Firefox from file://, against the plain page and against it with its own web font
// first, in paired rounds of alternating order, and in Chromium the CPU time of the page's main
// thread to that frame, from a trace, in paired rounds of their own (VELMORA_BENCH_TRACE=0 leaves
// that out); a tick with its repaint in the page's binding, at device pixel ratios 1 and 2
// (VELMORA_BENCH_TICKS=0 leaves that out); and with VELMORA_BENCH_RUN=1, a whole run on the real
// clock in Chromium and in Firefox. VELMORA_BENCH_AGAINST=FILE measures the page against another
// build of it in place of the plain pages.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { pathToFileURL } = require('node:url');
const { launchChromium, launchFirefox } = require('../../tests/web/browser');

const build = process.argv[2] || 'build-web';
const page = process.env.VELMORA_BENCH_PAGE || path.resolve(build, 'app', 'velmora.html');
const plain = path.resolve(build, 'bench', 'web', 'plain.html');
// The same plain page with its own web font first, ahead of the system's font of the window font's name.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-bench-'));
process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));
const plainOwnFont = path.join(scratch, 'plain-own-font.html');
fs.writeFileSync(plainOwnFont, fs.readFileSync(plain, 'utf8')
  .replaceAll('"Times New Roman", "Velmora window font"', '"Velmora window font", "Times New Roman"'));
const rounds = Number(process.env.VELMORA_BENCH_ROUNDS || 31);
const against = process.env.VELMORA_BENCH_AGAINST;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(q * values.length))];
const f = (v) => v.toFixed(1);
// Paired rounds as printed: each side's median with its quartiles, and the ratio's.
const summary = ({ ours, floor, ratios }) => `velmora.html median ${f(median(ours))} ms ` +
  `(quartiles ${f(quantile(ours, 0.25))}-${f(quantile(ours, 0.75))}), ${against ? 'the other' : 'plain page'} ` +
  `${f(median(floor))} ms (${f(quantile(floor, 0.25))}-${f(quantile(floor, 0.75))}); ratio median ` +
  `${median(ratios).toFixed(2)}, quartiles ${quantile(ratios, 0.25).toFixed(2)}-${quantile(ratios, 0.75).toFixed(2)}`;

// The first frame after the page has shown its window: the frame after the mark has been painted.
// Asked for as the mark is made, not when an observer hears of it: the browser tells observers
// late, after other work of the page that the frame does not wait for.
const frameAfterShown = () => {
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    const entry = mark(name, ...rest);
    if (name === 'velmora-shown' && !window.shownAt) {
      window.shownAt = performance.now();
      requestAnimationFrame(() => setTimeout(() => {
        window.firstFrame = performance.now();
        // The same moment in a trace.
        console.timeStamp('velmora-first-frame');
      }, 0));
    }
    return entry;
  };
};

// A new tab of each engine: playwright's for Chromium, puppeteer's for Firefox.
const engines = {
  Chromium: async () => {
    const browser = await launchChromium();
    return { browser, tab: () => browser.context.newPage(), early: (tab, f) => tab.addInitScript(f) };
  },
  Firefox: async () => {
    const browser = await launchFirefox();
    return { browser, tab: () => browser.browser.newPage(), early: (tab, f) => tab.evaluateOnNewDocument(f) };
  },
};

// The page and a plain page measured in turn, round after round, in alternating order, after a
// first load of each that is not counted (the files in the system's cache for both).
async function pairedRounds(measure, against = plain) {
  await measure(page);
  await measure(against);
  const ours = [];
  const floor = [];
  const ratios = [];
  for (let round = 0; round < rounds; ++round) {
    const order = round % 2 ? [against, page] : [page, against];
    const times = {};
    for (const file of order) times[file] = await measure(file);
    ours.push(times[page]);
    floor.push(times[against]);
    ratios.push(times[page] / times[against]);
  }
  return { ours, floor, ratios };
}

async function firstFrame(engine, file) {
  const tab = await engine.tab();
  await engine.early(tab, frameAfterShown);
  await tab.goto(pathToFileURL(file).href);
  const time = await tab.waitForFunction(() => window.firstFrame).then((handle) => handle.jsonValue());
  await tab.close();
  return time;
}

// The main thread's CPU from the start of the page's parse to its first complete frame, in ms: the
// thread time of its tasks in a trace of the load. The scheduler's account of one thread, which
// other processes on a loaded machine stretch far less than the wall clock. One tab for every
// load, so that each is in a renderer already running, not in one started for it or not.
async function mainThreadTime(tab, session, file) {
  const events = [];
  const collect = (data) => events.push(...data.value);
  session.on('Tracing.dataCollected', collect);
  const complete = new Promise((resolve) => session.once('Tracing.tracingComplete', resolve));
  await session.send('Tracing.start', { traceConfig: { includedCategories: ['toplevel', 'devtools.timeline'] },
    transferMode: 'ReportEvents' });
  const url = pathToFileURL(file).href;
  await tab.goto(url);
  await tab.waitForFunction(() => window.firstFrame);
  await session.send('Tracing.end');
  await complete;
  session.off('Tracing.dataCollected', collect);
  // The thread that parsed the page, and the moment of its first complete frame.
  const parse = events.find((event) => event.name === 'ParseHTML' && event.args.beginData?.url === url);
  const thread = (event) => event.pid === parse.pid && event.tid === parse.tid;
  const frame = events.find((event) => thread(event) && event.name === 'TimeStamp'
    && event.args.data?.message === 'velmora-first-frame');
  return events.filter((event) => thread(event) && event.ph === 'X' && event.cat.split(',').includes('toplevel')
    && event.ts + event.dur > parse.ts && event.ts < frame.ts)
    .reduce((sum, event) => sum + (event.tdur || 0), 0) / 1000;
}

async function mainThreadTimes() {
  const browser = await launchChromium();
  try {
    const tab = browser.context.pages()[0];
    await tab.addInitScript(frameAfterShown);
    const session = await browser.context.newCDPSession(tab);
    const mainThreadTime_ = (file) => mainThreadTime(tab, session, file);
    return await pairedRounds(mainThreadTime_, against ? path.resolve(against) : plain);
  } finally {
    await browser.close();
  }
}

async function startUp(name, floor) {
  const engine = await engines[name]();
  const browser = engine.browser;
  try {
    return await pairedRounds((file) => firstFrame(engine, file), floor);
  } finally {
    await browser.close();
  }
}

async function tickAndRepaint(ratio) {
  const browser = await launchChromium({ deviceScaleFactor: ratio });
  try {
    const tab = browser.context.pages()[0];
    // The real clock, kept before the fake one replaces it.
    await tab.addInitScript(() => { window.realNow = performance.now.bind(performance); });
    await tab.clock.install({ time: 0 });
    await tab.goto(pathToFileURL(page).href);
    await tab.waitForSelector('html[data-state=shown]', { state: 'attached' });
    await tab.clock.pauseAt(60000);
    await tab.evaluate(() => {
      window.tickTimes = [];
      const deliver = window._velmora_window_timer;
      // The tick with its repaint, which the page would otherwise do in a microtask after it.
      window._velmora_window_timer = (desktop, index) => {
        const start = window.realNow();
        deliver(desktop, index);
        window._velmora_window_paint(desktop);
        window.tickTimes.push(window.realNow() - start);
      };
    });
    const all = [];
    for (let run = 0; run < 3; ++run) {
      await tab.click('#velmora button');
      await tab.clock.runFor(50100);
      all.push(...(await tab.evaluate(() => window.tickTimes.splice(0))));
    }
    return all;
  } finally {
    await browser.close();
  }
}

// From the press to the moment the circle is first seen gone again, which the last tick does.
const watchRun = () => {
  const canvas = document.querySelector('#velmora canvas');
  const context = canvas.getContext('2d');
  // The band the circle crosses, below the title label and above the arrow.
  const circleShown = () => {
    const data = context.getImageData(0, 30, canvas.width, 110).data;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] !== 128 || data[i + 1] !== 128 || data[i + 2] !== 255) return true;
    }
    return false;
  };
  window.runLength = new Promise((resolve) => {
    document.querySelector('#velmora button').addEventListener('click', () => {
      const pressed = performance.now();
      const watch = () => {
        if (!circleShown()) return resolve((performance.now() - pressed) / 1000);
        setTimeout(watch, 2);
      };
      // After the click's handler has shown the circle.
      setTimeout(watch, 0);
    }, { capture: true, once: true });
  });
};

async function runLength(engine) {
  if (engine === 'chromium') {
    const browser = await launchChromium();
    try {
      const tab = browser.context.pages()[0];
      await tab.goto(pathToFileURL(page).href);
      await tab.waitForSelector('html[data-state=shown]', { state: 'attached' });
      await tab.evaluate(watchRun);
      await tab.click('#velmora button');
      return await tab.evaluate(() => window.runLength);
    } finally {
      await browser.close();
    }
  }
  const firefox = await launchFirefox({ activeWindow: false });
  try {
    const tab = (await firefox.browser.pages())[0] || (await firefox.browser.newPage());
    await tab.setViewport({ width: 640, height: 480 });
    await tab.goto(pathToFileURL(page).href);
    await tab.waitForSelector('html[data-state]');
    await tab.evaluate(watchRun);
    await tab.click('#velmora button');
    return await tab.evaluate(() => window.runLength);
  } finally {
    await firefox.close();
  }
}

(async () => {
  const bytes = fs.readFileSync(page);
  const gzipped = zlib.gzipSync(bytes, { level: 9 }).length;
  console.log(`velmora.html: ${bytes.length} bytes (${(bytes.length / 1024).toFixed(1)} KiB), gzipped ${gzipped} bytes (${(gzipped / 1024).toFixed(1)} KiB)`);
  for (const engine of (process.env.VELMORA_BENCH_ENGINES ?? 'Chromium,Firefox').split(',').filter(Boolean)) {
    const floors = against ? [[` against ${against}`, path.resolve(against)]]
      : [['', plain], [' against the plain page with its own font first', plainOwnFont]];
    for (const [name, file] of floors) {
      console.log(`first complete frame${name}, ${engine}, ${rounds} paired rounds: ${summary(await startUp(engine, file))}`);
    }
  }
  if (process.env.VELMORA_BENCH_TRACE !== '0') {
    console.log(`main thread's CPU from the parse to the first complete frame, Chromium, ${rounds} paired rounds: ` +
      summary(await mainThreadTimes()));
  }
  for (const ratio of process.env.VELMORA_BENCH_TICKS === '0' ? [] : [1, 2]) {
    const times = (await tickAndRepaint(ratio)).map((t) => t * 1000);
    // The browser's clock counts in steps of 100 µs from a file:// page: the mean over many ticks.
    console.log(`tick with repaint, device pixel ratio ${ratio}, ${times.length} ticks: mean ${(times.reduce((a, b) => a + b, 0) / times.length).toFixed(0)} µs, ` +
      `95th percentile ${quantile(times, 0.95).toFixed(0)} µs`);
  }
  if (process.env.VELMORA_BENCH_RUN === '1') {
    for (const engine of ['chromium', 'firefox']) {
      console.log(`a run, press to last tick, in ${engine}: ${(await runLength(engine)).toFixed(3)} s (501 ticks of 100 ms: 50.1 s)`);
    }
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
