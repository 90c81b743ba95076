// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// During a paced run the page keeps painting: the canvas shows new drawing
// at the display's frames (at least ten, most of them with new drawing) and
// a page timer keeps firing. Clicks and keys made meanwhile wait, and are
// handled after the run, in the order they were made, none lost. The bounds
// are what a loaded machine cannot break: the exact beat is the frame
// clock's, tested on virtual time, and the rates are bench/web_bench.mjs's;
// the figures are printed. A key held meanwhile goes to the control it was
// pressed on, though the focus moves by other means before the run ends.
import { check, inBrowsers, openPage, windowShown } from './lib.mjs';
import { runEnded, runStarted } from './run.mjs';
import { table } from './table.mjs';

// 4001 steps of 30000 counts of 50 ns: a run of about 6 s and more, long
// enough for a browser driven on a loaded machine to make its clicks while
// it lasts.
const query = '?steady-pace=50ns';
// A timer that a page lets run at all fires well within this; one that
// waits for the run to end waits seconds.
const mostTimerGap = 500;

async function watchFrames(page) {
  await page.evaluate(() => {
    const w = window;
    w.watch = { ticks: [], frames: [], drawnSinceFrame: false };
    const put = ondaroPage.putPixels;
    ondaroPage.putPixels = function () { w.watch.drawnSinceFrame = true; return put.apply(this, arguments); };
    setInterval(() => w.watch.ticks.push(performance.now()), 10);
    (function frame(t) {
      const running = document.body.classList.contains('running');
      if (running) w.watch.frames.push({ t, drawn: w.watch.drawnSinceFrame });
      w.watch.drawnSinceFrame = false;
      requestAnimationFrame(frame);
    })(performance.now());
  });
}

async function state(page) {
  return page.evaluate(() => ({
    value: Number(document.getElementById('HScroll1').getAttribute('aria-valuenow')),
    store: document.getElementById('nSpomaleni').value,
    ended: document.getElementById('window').hidden,
    running: document.body.classList.contains('running'),
  }));
}

async function slowest(page) {
  await page.focus('#HScroll1');
  await page.keyboard.press('End');
  await page.waitForFunction(() => document.getElementById('nSpomaleni').value === '30000', { timeout: 10000 });
}

await inBrowsers(['chromium', 'firefox'], async (browser) => {
  // Two arrow clicks, then Exit: both changes are handled, then the window goes.
  // A machine busy with other work can hold the browser back now and then,
  // so the timing gets up to three runs and passes on the first that keeps
  // it; the input is checked in every one.
  const watchedRun = async () => {
    const { page } = await openPage(browser, { query });
    await windowShown(page);
    await slowest(page);
    await watchFrames(page);
    await page.click('#ComSinusovka');
    await runStarted(page);
    const started = await page.evaluate(() => performance.now());
    await page.click('#HScroll1 .less');
    await page.click('#HScroll1 .less');
    await page.click('#cmdKonec');
    const during = await state(page);
    check(during.running, 'the run ended before the input was made: make it longer');
    check(during.value === 30000 && during.store === '30000',
      `input handled during the run: bar ${during.value}, store "${during.store}"`);
    await runEnded(page);
    await page.waitForFunction(() => document.getElementById('window').hidden, { timeout: 30000 }).catch(() => {});
    const after = await state(page);
    check(after.store === '29998' && after.value === 29998, `after the run: bar ${after.value}, store "${after.store}"`);
    check(after.ended, 'Exit, clicked during the run, was not handled after it');

    const watch = await page.evaluate((from) => {
      const ticks = window.watch.ticks.filter((t) => t >= from);
      let gap = 0;
      for (let i = 1; i < ticks.length; i++) gap = Math.max(gap, ticks[i] - ticks[i - 1]);
      const frames = window.watch.frames.filter((f) => f.t >= from);
      return { gap, frames: frames.length, drawn: frames.filter((f) => f.drawn).length,
        span: frames.length ? frames[frames.length - 1].t - frames[0].t : 0 };
    }, started);
    console.log(`timer: longest gap ${watch.gap.toFixed(1)} ms; frames: ${watch.frames} in ${watch.span.toFixed(0)} ms, `
      + `${watch.drawn} with new drawing`);
    await page.close();
    return watch;
  };
  let watch;
  for (let attempt = 1; attempt <= 3; attempt++) {
    watch = await watchedRun();
    if (watch.gap <= mostTimerGap && watch.frames >= 10 && watch.drawn >= 0.5 * watch.frames) break;
    console.log(`run ${attempt} did not keep time`);
  }
  check(watch.gap <= mostTimerGap, `the page's timer waited ${watch.gap.toFixed(1)} ms during the run, in each of three runs`);
  check(watch.frames >= 10, `only ${watch.frames} frames during the run`);
  check(watch.drawn >= 0.5 * watch.frames, `${watch.frames - watch.drawn} of ${watch.frames} frames showed no new drawing`);
  // Exit first, then the arrows: the window goes, and nothing after it is handled.
  {
    const { page } = await openPage(browser, { query });
    await windowShown(page);
    await slowest(page);
    await page.click('#ComSinusovka');
    await runStarted(page);
    await page.click('#cmdKonec');
    await page.click('#HScroll1 .less');
    await page.keyboard.press('Home');
    check((await state(page)).running, 'the run ended before the input was made: make it longer');
    await runEnded(page);
    await page.waitForFunction(() => document.getElementById('window').hidden, { timeout: 30000 }).catch(() => {});
    const after = await state(page);
    check(after.ended && after.store === '30000', `after Exit: ended ${after.ended}, store "${after.store}"`);
    await page.close();
  }
  // Keys held while the focus moves by other means (a screen reader, a
  // click as the run ends): Home goes to the bar it was pressed on; Tab
  // goes on from the control it was pressed on, and PageDown after it to
  // where Tab took the focus.
  {
    const tabbed = table.controls.filter((c) => c.visible && !c.container && ['button', 'hscroll'].includes(c.kind))
      .sort((a, b) => a.tabIndex - b.tabIndex).map((c) => c.name);
    const beforeBar = tabbed[(tabbed.indexOf('HScroll1') + tabbed.length - 1) % tabbed.length];
    const { page } = await openPage(browser, { query });
    const focus = (id) => page.evaluate((id) => document.getElementById(id).focus(), id);
    await windowShown(page);
    await slowest(page);
    await page.click('#ComSinusovka');
    await runStarted(page);
    await focus('HScroll1');
    await page.keyboard.press('Home');
    await focus(beforeBar);
    await page.keyboard.press('Tab');
    await page.keyboard.press('PageDown');
    await focus('ComSinusovka');
    check((await state(page)).running, 'the run ended before the input was made: make it longer');
    await runEnded(page);
    await page.waitForFunction(() => document.getElementById('nSpomaleni').value === '11', { timeout: 10000 })
      .catch(() => {});
    const after = await state(page);
    const focused = await page.evaluate(() => document.activeElement.id);
    check(after.store === '11' && after.value === 11 && focused === 'HScroll1',
      `keys held as the focus moved: bar ${after.value}, store "${after.store}", focus on ${focused}`);
    await page.close();
  }
});
