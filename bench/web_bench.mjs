// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The browser edition in headless Chromium: the page file's size, the time
// from opening it to its first painted window, and whole runs of Start at
// the fast end and at 30000 with the free pace (the desktop's busy count),
// each the median of a few. Compare with BM_StartRun of ondaro_bench.
//
//   scripts/web.sh
//   ONDARO_PAGE=build/web/ondaro.html node bench/web_bench.mjs [repetitions]
import fs from 'node:fs';
import { launch, openPage, windowShown } from '../tests/web/lib.mjs';
import { runEnded } from '../tests/web/run.mjs';

const repetitions = Number(process.argv[2] || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const browser = await launch(process.env.ONDARO_BROWSER || 'chromium');
const opened = [];
const painted = [];
for (let i = 0; i < repetitions; i++) {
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

async function runs(delayKey, count) {
  const { page } = await openPage(browser, { query: '?pace=free' });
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
  const lengths = [];
  for (let i = 0; i < count; i++) {
    await page.click('#ComSinusovka');
    await runEnded(page);
    lengths.push(await page.evaluate(() => window.runTimes[window.runTimes.length - 1] - window.runTimes[window.runTimes.length - 2]));
  }
  await page.close();
  return lengths;
}

const fast = await runs(null, repetitions);
const slow = await runs('End', repetitions);
await browser.close();

const size = fs.statSync(process.env.ONDARO_PAGE).size;
console.log(`page file:            ${size} bytes (${(size / 1048576).toFixed(2)} MiB)`);
console.log(`first painted window: ${median(opened).toFixed(0)} ms after opening (median of ${repetitions}; `
  + `first contentful paint ${median(painted).toFixed(0)} ms)`);
console.log(`run at delay 1:       ${median(fast).toFixed(1)} ms (median of ${repetitions}: ${fast.map((x) => x.toFixed(0)).join(' ')})`);
console.log(`run at delay 30000:   ${median(slow).toFixed(1)} ms (median of ${repetitions}: ${slow.map((x) => x.toFixed(0)).join(' ')})`);
