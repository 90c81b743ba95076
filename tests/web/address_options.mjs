// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page reads its options from its address as the desktop reads its
// command line: ?steady-pace=TIME makes each count last TIME, a bad TIME
// shows the desktop's message instead of the window; no options is a steady
// 1us a count; ?pace=free is the busy count, really performed.
import { check, inBrowsers, openPage, windowShown } from './lib.mjs';
import { runEnded } from './run.mjs';

const advice = 'give a time from 1ns to 1ms, such as 1us, 500ns or 0.2ms';
const bad = ['bogus', '2ms', '0.5ns', '-5us', ''];

// Sets the delay count with the keyboard: Home, then PageDown steps of 10.
async function delay(page, pageDowns) {
  await page.focus('#HScroll1');
  await page.keyboard.press('Home');
  for (let i = 0; i < pageDowns; i++) await page.keyboard.press('PageDown');
  const want = String(1 + 10 * pageDowns);
  await page.waitForFunction((v) => document.getElementById('nSpomaleni').value === v, { timeout: 10000 }, want);
}

// How long a run lasts, from its handler's start to its end, in ms.
async function runLength(page) {
  await page.evaluate(() => {
    const hold = ondaroPage.holdInput;
    window.runTimes = [];
    ondaroPage.holdInput = function (h) { window.runTimes.push(performance.now()); return hold.apply(this, arguments); };
  });
  await page.click('#ComSinusovka');
  await runEnded(page);
  return page.evaluate(() => window.runTimes[window.runTimes.length - 1] - window.runTimes[0]);
}

await inBrowsers(['chromium', 'firefox'], async (browser) => {
  for (const value of bad) {
    const { page } = await openPage(browser, { query: `?steady-pace=${encodeURIComponent(value)}` });
    await page.waitForFunction(() => document.getElementById('status').className === 'failed', { timeout: 30000 })
      .catch(() => {});
    const s = await page.evaluate(() => ({ text: document.getElementById('status').textContent,
      shown: !document.getElementById('window').hidden }));
    const message = `ondaro: invalid time per count for --steady-pace: '${value}' (${advice})`;
    check(s.text === message && !s.shown, `?steady-pace=${value}: "${s.text}", window ${s.shown ? 'shown' : 'hidden'}`);
    await page.close();
  }

  // The first pass alone lasts 4001 x delay x TIME at a steady pace.
  const cases = [
    { query: '?steady-pace=5us', pageDowns: 5, atLeast: 4001 * 51 * 5e-3 },
    { query: '', pageDowns: 30, atLeast: 4001 * 301 * 1e-3 },
    { query: '?steady-pace', pageDowns: 30, atLeast: 4001 * 301 * 1e-3 },
  ];
  const free = {};
  for (const c of cases) {
    const { page } = await openPage(browser, { query: c.query });
    await windowShown(page);
    await delay(page, c.pageDowns);
    const ms = await runLength(page);
    console.log(`${c.query || 'no options'} at delay ${1 + 10 * c.pageDowns}: ${ms.toFixed(0)} ms`);
    check(ms >= c.atLeast, `${c.query || 'no options'}: a run of ${ms.toFixed(0)} ms, under ${c.atLeast.toFixed(0)} ms`);
    await page.close();
  }
  // The free pace: much faster than the steady one, and its 4001 x 30000
  // subtractions take time, at least a cycle each at 4 GHz.
  {
    const { page } = await openPage(browser, { query: '?pace=free' });
    await windowShown(page);
    await delay(page, 30);
    free.at301 = await runLength(page);
    await page.focus('#HScroll1');
    await page.keyboard.press('Home');
    await page.waitForFunction(() => document.getElementById('nSpomaleni').value === '1', { timeout: 10000 });
    free.at1 = await runLength(page);
    await page.focus('#HScroll1');
    await page.keyboard.press('End');
    await page.waitForFunction(() => document.getElementById('nSpomaleni').value === '30000', { timeout: 10000 });
    free.at30000 = await runLength(page);
    console.log(`?pace=free: ${free.at1.toFixed(0)} ms at 1, ${free.at301.toFixed(0)} ms at 301, `
      + `${free.at30000.toFixed(0)} ms at 30000`);
    check(free.at301 < 4001 * 301 * 1e-3, `?pace=free at 301 took ${free.at301.toFixed(0)} ms: it is not the busy count`);
    check(free.at30000 - free.at1 >= 4001 * 30000 / 4e6,
      `?pace=free: 30000 counts a step cost only ${(free.at30000 - free.at1).toFixed(0)} ms more than 1`);
    await page.close();
  }
});
