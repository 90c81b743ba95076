// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's frames follow the display's, whatever its rate, and a run
// keeps its pace: the page runs on a virtual clock that the test drives
// (performance.now, the browser's animation frames and its timers), with
// display frames at 60, 90, 120 and 144 a second, since no browser here
// draws faster than 60. In a paced run each display frame gets exactly one
// present, the page measures the display's rate, and the run lasts its
// counts times the time per count. A page hidden during a run draws
// nothing while hidden and goes on at its pace once shown again: the time
// it was hidden is dropped, not made up, so the run ends that much later.
// Virtual time makes every figure exact whatever the machine's load.
import { check, inBrowsers, openPage } from './lib.mjs';

const delay = 2000; // counts a step, at the page's 1 us a count: 2 ms a step
const nominal = 4001 * delay / 1000; // the first pass, milliseconds

// Installed before the page's own scripts: the clock, the frames and the
// timers the page sees are the test's, and the page's visibility.
function virtualTime(rate, hideFrom, hideFor) {
  const realChannel = new MessageChannel();
  const realTimeout = window.setTimeout.bind(window);
  const V = window.virtual = {
    t: 1000, readCost: 0.0001, frameAt: 1000, rate, rafs: [], timers: [], nextTimer: 1,
    hidden: false, hideFrom, hideFor, hiddenAt: 0, frames: [], presents: [], runs: [], wakes: 0, quiet: 0,
  };
  performance.now = () => (V.t += V.readCost);
  window.requestAnimationFrame = (callback) => { V.rafs.push(callback); return V.rafs.length; };
  window.cancelAnimationFrame = () => {};
  window.setTimeout = (f, ms, ...args) => {
    const id = V.nextTimer++;
    V.timers.push({ id, at: V.t + Math.max(0, Number(ms) || 0), run: () => f(...args) });
    return id;
  };
  window.clearTimeout = (id) => { V.timers = V.timers.filter((x) => x.id !== id); };
  Object.defineProperty(document, 'hidden', { get: () => V.hidden });
  Object.defineProperty(document, 'visibilityState', { get: () => (V.hidden ? 'hidden' : 'visible') });

  function show(hidden) {
    V.hidden = hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  }
  // Watches what the page hands the canvas and when the program wakes.
  function watch() {
    const page = window.ondaroPage;
    if (!page || page.watched) return;
    page.watched = true;
    const put = page.putPixels;
    // A present copies each part that changed, one after the other with no
    // reading of the clock between: copies at one time are one present.
    page.putPixels = function () {
      if (V.presents[V.presents.length - 1] !== V.t) V.presents.push(V.t);
      return put.apply(this, arguments);
    };
    const asleep = page.asleep;
    page.asleep = (wake) => { const w = asleep(wake); return () => { V.wakes++; w(); }; };
    const hold = page.holdInput;
    page.holdInput = function (h) { V.runs.push({ hold: h, at: V.t }); return hold.apply(this, arguments); };
  }
  // One step of the driver: once nothing real is left to run (the
  // program's own yields are messages, delivered in order before the
  // driver's next), time moves on to the next frame or timer.
  function step() {
    watch();
    const running = V.runs.length > 0 && V.runs[V.runs.length - 1].hold;
    if (V.wakes !== V.lastWakes) { V.lastWakes = V.wakes; V.quiet = 0; }
    if (++V.quiet < 3) { realChannel.port2.postMessage(0); return; }
    if (running && !V.hidden && V.hideFor > 0 && V.hiddenAt === 0 && V.t - V.runs[V.runs.length - 1].at >= V.hideFrom) {
      V.hiddenAt = V.t;
      show(true);
    }
    if (V.hidden && V.t >= V.hiddenAt + V.hideFor) show(false);
    const frame = V.hidden ? Infinity : V.frameAt + 1000 / V.rate;
    const timer = V.timers.reduce((m, x) => Math.min(m, x.at), Infinity);
    const until = V.hidden ? V.hiddenAt + V.hideFor : Infinity;
    const next = Math.min(frame, timer, until);
    if (next === Infinity || (!running && V.rafs.length === 0 && timer === Infinity)) {
      realTimeout(step, 1);
      return;
    }
    V.t = Math.max(V.t, next);
    if (next === frame) {
      V.frameAt = frame;
      // Frames come whether asked for or not; only asked-for ones call back.
      if (running) V.frames.push(frame);
      const callbacks = V.rafs;
      V.rafs = [];
      for (const c of callbacks) c(frame);
    } else if (next === timer) {
      const due = V.timers.filter((x) => x.at <= V.t).sort((a, b) => a.at - b.at);
      V.timers = V.timers.filter((x) => x.at > V.t);
      for (const x of due) x.run();
    }
    V.quiet = 0;
    realChannel.port2.postMessage(0);
  }
  realChannel.port1.onmessage = step;
  realChannel.port2.postMessage(0);
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(page, condition, what, seconds = 120) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await pause(50)) {
    if (await page.evaluate(condition)) return;
  }
  throw new Error(`gave up waiting for ${what}`);
}

async function pacedRun(browser, rate, hideFrom = 0, hideFor = 0) {
  const { page: opened } = await openPage(browser,
    { prepare: (page) => page.evaluateOnNewDocument(virtualTime, rate, hideFrom, hideFor) });
  await until(opened, () => window.ondaroShownAt !== undefined, 'the window');
  await opened.evaluate((d) => Module.ccall('ondaro_edit', null, ['string', 'string'], ['nSpomaleni', String(d)]), delay);
  // The display's rate, measured over the frames since the window showed.
  await until(opened, () => virtual.frameAt - window.ondaroShownAt >= 400 && virtual.rafs.length === 0,
    'the frames the page measures the display by');
  await opened.click('#ComSinusovka');
  await until(opened, () => virtual.runs.length >= 2 && !virtual.runs[virtual.runs.length - 1].hold, 'the run\'s end');
  const v = await opened.evaluate(() => ({
    frames: virtual.frames, presents: virtual.presents, runs: virtual.runs, interval: ondaroPage.frameInterval(),
    hiddenAt: virtual.hiddenAt,
  }));
  await opened.close();
  return v;
}

await inBrowsers(['chromium', 'firefox'], async (browser, name) => {
  for (const rate of [60, 90, 120, 144]) {
    const v = await pacedRun(browser, rate);
    // The run's start and end, after the window's Load.
    const start = v.runs[v.runs.length - 2].at, end = v.runs[v.runs.length - 1].at, period = 1000 / rate;
    check(Math.abs(v.interval - period) < 0.01, `${rate} Hz: the page measured a refresh of ${v.interval} ms`);
    // Presents between each two display frames of the run, less its first
    // frame (the first shape is presented at once) and its last (the end).
    const counts = [];
    for (let i = 1; i + 1 < v.frames.length; i++) {
      counts.push(v.presents.filter((t) => t > v.frames[i - 1] && t <= v.frames[i]).length);
    }
    const wrong = counts.map((c, i) => [c, i]).filter(([c]) => c !== 1);
    console.log(`${name} ${rate} Hz: run ${(end - start).toFixed(1)} ms against ${nominal} ms of counts, `
      + `${v.frames.length} frames, ${v.presents.length} presents, refresh ${v.interval.toFixed(3)} ms`);
    check(wrong.length === 0, `${rate} Hz: frames without exactly one present: ${JSON.stringify(wrong.slice(0, 10))}`);
    // The counts' deadlines, and the frame they are drawn at.
    check(end - start >= nominal && end - start <= nominal + 4 * period + 50,
      `${rate} Hz: the run lasted ${(end - start).toFixed(1)} ms, not ${nominal} ms`);
  }
  // Hidden for 3 s from 2 s into the run, at 60 frames a second.
  const hideFor = 3000;
  const v = await pacedRun(browser, 60, 2000, hideFor);
  const start = v.runs[v.runs.length - 2].at, end = v.runs[v.runs.length - 1].at;
  const whileHidden = v.presents.filter((t) => t > v.hiddenAt && t < v.hiddenAt + hideFor).length;
  console.log(`${name} hidden ${hideFor} ms: run ${(end - start).toFixed(1)} ms, ${whileHidden} presents while hidden`);
  check(v.hiddenAt > 0, 'the page was never hidden');
  check(whileHidden === 0, `${whileHidden} presents while the page was hidden`);
  check(end - start >= nominal + hideFor - 1000 / 60 && end - start <= nominal + hideFor + 100,
    `hidden for ${hideFor} ms, the run lasted ${(end - start).toFixed(1)} ms, not ${nominal} + ${hideFor} ms`);
});
