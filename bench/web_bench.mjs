// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The browser edition in headless Chromium: the page file's size, the time
// from opening it to its first painted window, and whole runs of Start at
// the fast end and at 30000 with the free pace (the desktop's busy count).
// With ONDARO_BENCH naming build/bench/ondaro_bench, each round times the
// desktop's run (BM_StartRun) and then three of the page's, so that both
// see the machine in the same state, and the ratios are given: a machine
// that is shared changes speed from one minute to the next.
//
// The runs draw at one device pixel a window pixel, as the desktop's do
// (fit=none); ONDARO_PAGE_QUERY=pace=free times them as the page opens,
// fitted to the 1000 x 800 viewport, drawing about 1.6 times the pixels.
//
//   scripts/web.sh
//   ONDARO_PAGE=build/web/ondaro.html ONDARO_BENCH=build/bench/ondaro_bench \
//     node bench/web_bench.mjs [rounds]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { launch, openPage, windowShown } from '../tests/web/lib.mjs';
import { runEnded } from '../tests/web/run.mjs';

const rounds = Number(process.argv[2] || 8);
const runsPerRound = 3;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const least = (xs) => Math.min(...xs);

const browser = await launch(process.env.ONDARO_BROWSER || 'chromium');
const opened = [];
const painted = [];
for (let i = 0; i < 5; i++) {
  const { page } = await openPage(browser, { query: '?pace=free' });
  await windowShown(page);
  // The frame the window first appears in, and the paint after it.
  const t = await page.evaluate(() => new Promise((resolve) => {
    const shown = window.ondaroShownAt;
    const paint = performance.getEntriesByName('first-contentful-paint')[0];
    resolve({ shown, contentful: paint ? paint.startTime : NaN });
  }));
  opened.push(t.shown);
  painted.push(t.contentful);
  await page.close();
}

// The desktop's whole run at `delay`, in ms (Google Benchmark's mean over
// as many runs as fit in 0.3 s).
function nativeRun(delay) {
  const out = execFileSync(process.env.ONDARO_BENCH, [`--benchmark_filter=BM_StartRun/${delay}$`,
    '--benchmark_min_time=0.3', '--benchmark_format=json'], {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, stdio: ['ignore', 'pipe', 'ignore'],
  });
  return JSON.parse(out).benchmarks[0].real_time;
}

const runQuery = `?${process.env.ONDARO_PAGE_QUERY || 'pace=free&fit=none'}`;

async function runs(delay, delayKey) {
  const { page } = await openPage(browser, { query: runQuery });
  await windowShown(page);
  if (delayKey) {
    await page.focus('#HScroll1');
    await page.keyboard.press(delayKey);
  }
  await page.evaluate(() => {
    const hold = ondaroPage.holdInput;
    window.runTimes = [];
    ondaroPage.holdInput = function (h) { window.runTimes.push(performance.now()); return hold.apply(this, arguments); };
  });
  const web = [];
  const native = [];
  const ratios = []; // a round's page runs over its desktop run
  // The first run compiles the page's hot code: it is left out.
  await page.click('#ComSinusovka');
  await runEnded(page);
  for (let r = 0; r < rounds; r++) {
    if (process.env.ONDARO_BENCH) native.push(nativeRun(delay));
    const round = [];
    for (let i = 0; i < runsPerRound; i++) {
      await page.click('#ComSinusovka');
      await runEnded(page);
      round.push(await page.evaluate(() => window.runTimes[window.runTimes.length - 1] - window.runTimes[window.runTimes.length - 2]));
    }
    web.push(...round);
    if (process.env.ONDARO_BENCH) ratios.push(median(round) / native[native.length - 1]);
  }
  await page.close();
  return { web, native, ratios };
}

const fast = await runs(1, null);
const slow = await runs(30000, 'End');
await browser.close();

const size = fs.statSync(process.env.ONDARO_PAGE).size;
console.log(`page file:            ${size} bytes (${(size / 1048576).toFixed(2)} MiB)`);
console.log(`first painted window: ${median(opened).toFixed(0)} ms after opening (median of 5; `
  + `first contentful paint ${median(painted).toFixed(0)} ms)`);
for (const [name, r] of [['delay 1', fast], ['delay 30000', slow]]) {
  let line = `run at ${name}:`.padEnd(22)
    + `page ${median(r.web).toFixed(1)} ms median, ${least(r.web).toFixed(1)} least of ${r.web.length}`;
  if (r.native.length > 0) {
    line += `; desktop ${median(r.native).toFixed(1)} median, ${least(r.native).toFixed(1)} least of ${r.native.length}`
      + `; page/desktop ${median(r.ratios).toFixed(2)} (median of the rounds' ratios), `
      + `${(least(r.web) / least(r.native)).toFixed(2)} (least times)`;
  }
  console.log(line);
}
