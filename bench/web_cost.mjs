// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a paced run costs the browser, against a plain page that redraws a
// canvas of the same size at every frame (bench/plain_canvas.html), side by
// side in one run, in Chromium and Firefox: the processor time of all the
// browser's processes (from /proc) over a run at the default pace (1 µs a
// count) and a delay of 5000 (20 s), and over as long on the plain page;
// the browser's frames a second meanwhile, and how many brought new pixels.
//
//   scripts/web.sh
//   ONDARO_PAGE=build/web/ondaro.html node bench/web_cost.mjs [rounds] [delay]
//
// Figures vary by a tenth from round to round on a shared machine: take
// the median of several rounds.
//
// ONDARO_BROWSERS=chromium (or firefox) narrows it to one browser;
// ONDARO_PLAIN_BAND=H also measures a plain page that puts H rows a frame;
// ONDARO_FRAME_RATE=120 has Firefox draw 120 frames a second (Chromium
// draws 60 headless whatever it is told).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { launch, openPage, windowShown } from '../tests/web/lib.mjs';
import { runEnded, runStarted } from '../tests/web/run.mjs';

const rounds = Number(process.argv[2] || 3);
const delay = Number(process.argv[3] || 5000);
const names = (process.env.ONDARO_BROWSERS || 'chromium,firefox').split(',');
const band = Number(process.env.ONDARO_PLAIN_BAND || 0);
const frameRate = Number(process.env.ONDARO_FRAME_RATE || 0);
const plainUrl = pathToFileURL(path.join(path.dirname(fileURLToPath(import.meta.url)), 'plain_canvas.html')).href;
const ticks = 100; // clock ticks a second, as /proc counts them (CLK_TCK)
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Processor seconds used so far by `root` and every process under it.
function treeCpu(root) {
  const parents = new Map();
  const used = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8'); } catch { continue; }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(Number(entry), Number(fields[1]));
    used.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticks);
  }
  let total = 0;
  for (const [pid, seconds] of used) {
    for (let p = pid; p > 1; p = parents.get(p)) {
      if (p === root) { total += seconds; break; }
      if (!parents.has(p)) break;
    }
  }
  return total;
}

// Counts the frames the browser draws and the page's presents from `since`.
async function countFrames(page) {
  await page.evaluate(() => {
    // Frames drawn, copies to the canvas, and frames that brought one.
    const f = window.costFrames = { rafs: 0, copies: 0, presents: 0, copied: false };
    (function frame() {
      f.rafs++;
      if (f.copied) f.presents++;
      f.copied = false;
      requestAnimationFrame(frame);
    })();
    if (window.ondaroPage) {
      const put = ondaroPage.putPixels;
      ondaroPage.putPixels = function () { f.copies++; f.copied = true; return put.apply(this, arguments); };
    }
  });
}

const settle = () => new Promise((r) => setTimeout(r, 1000));

// One paced run on the page: its size, length, processor time and frames.
async function pacedRun(browser) {
  const { page } = await openPage(browser);
  await windowShown(page);
  await page.evaluate((d) => { document.getElementById('nSpomaleni').value = String(d); }, delay);
  const size = await page.evaluate(() => {
    const c = document.querySelector('canvas.picture');
    const box = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height };
  });
  await page.evaluate((d) => ondaroPage && Module.ccall('ondaro_edit', null, ['string', 'string'], ['nSpomaleni', String(d)]), delay);
  await countFrames(page);
  await settle();
  const pid = browser.process().pid;
  const cpu0 = treeCpu(pid);
  const t0 = Date.now();
  const f0 = await page.evaluate(() => ({ ...window.costFrames }));
  await page.click('#ComSinusovka');
  await runStarted(page);
  await runEnded(page);
  const seconds = (Date.now() - t0) / 1000;
  const cpu = treeCpu(pid) - cpu0;
  const f1 = await page.evaluate(() => ({ ...window.costFrames }));
  await page.close();
  return { size, seconds, cpu, rafs: (f1.rafs - f0.rafs) / seconds, presents: (f1.presents - f0.presents) / seconds,
    copies: (f1.copies - f0.copies) / seconds };
}

async function plainRun(browser, size, seconds, rows) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: 1 });
  const query = new URLSearchParams({ ...size, ...(rows ? { band: rows } : {}) });
  await page.goto(`${plainUrl}?${query}`, { waitUntil: 'load' });
  await countFrames(page);
  await settle();
  const pid = browser.process().pid;
  const cpu0 = treeCpu(pid);
  const f0 = await page.evaluate(() => window.costFrames.rafs);
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const cpu = treeCpu(pid) - cpu0;
  const f1 = await page.evaluate(() => window.costFrames.rafs);
  await page.close();
  return { cpu, rafs: (f1 - f0) / seconds };
}

for (const name of names) {
  const results = { paced: [], plain: [], band: [] };
  for (let r = 0; r < rounds; r++) {
    // A browser of its own for each page, so that neither pays for the other.
    let browser = await launch(name, frameRate ? { firefoxPrefs: { 'layout.frame_rate': frameRate } } : {});
    if (!browser) break;
    const run = await pacedRun(browser);
    await browser.close();
    browser = await launch(name, frameRate ? { firefoxPrefs: { 'layout.frame_rate': frameRate } } : {});
    const plain = await plainRun(browser, run.size, run.seconds, 0);
    await browser.close();
    results.paced.push(run);
    results.plain.push(plain);
    if (band) {
      browser = await launch(name, frameRate ? { firefoxPrefs: { 'layout.frame_rate': frameRate } } : {});
      results.band.push(await plainRun(browser, run.size, run.seconds, band));
      await browser.close();
    }
    const share = (cpu) => `${(100 * cpu / run.seconds).toFixed(1)}% of a core`;
    console.log(`${name} round ${r + 1}: canvas ${run.size.width}x${run.size.height}; run at delay ${delay} `
      + `${run.seconds.toFixed(1)} s, ${share(run.cpu)}, ${run.presents.toFixed(1)} frames/s with new pixels `
      + `(${run.copies.toFixed(0)} copies/s), `
      + `${run.rafs.toFixed(1)} frames/s; plain page ${share(plain.cpu)}, ${plain.rafs.toFixed(1)} frames/s`
      + (band ? `; plain band of ${band} rows ${share(results.band[r].cpu)}` : '')
      + `; ratio ${(run.cpu / plain.cpu).toFixed(2)}`);
  }
  if (results.paced.length === 0) continue;
  const ratios = results.paced.map((p, i) => p.cpu / results.plain[i].cpu);
  console.log(`${name}: paced run over plain page ${median(ratios).toFixed(2)} (median of ${ratios.length} rounds)`);
}
