// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Copy and Save: the PNG holds the captions. From the picture's context
// menu, "Save picture as PNG" downloads ondaro.png and "Copy picture" (and
// Ctrl+C) puts the same PNG on the clipboard: the window's picture and
// captions from the top of the captions down, at the canvas's resolution,
// the canvas pixel for pixel where no caption stands and each shown
// caption's letters where one does; before a run, after it, and during one
// (the picture as it stands), at device pixel ratios 1 and 2 and at the fit
// of a 1366 x 768 screen.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { check, inBrowsers, openPage, SKIPPED, windowShown } from './lib.mjs';
import { canvasPicture } from './pictures.mjs';
import { runEnded, runStarted } from './run.mjs';

// The part of the window kept, window pixels: from the top of the highest
// caption to the client area's bottom, over its whole width.
const area = { left: 0, top: 70, width: 781, height: 503 };
const captions = ['nSineFunction', 'nComplexNum', 'nFi', 'nVector', 'labKlepnuti'];
const letters = ['nY', 'nI', 'nT', 'nOmega', 'nFiEuler', 'nFiVector'];

const cases = [
  { name: 'ratio 1', query: '&fit=none', ratio: 1, width: 1000, height: 800 },
  { name: 'ratio 2', query: '&fit=none', ratio: 2, width: 1000, height: 800 },
  { name: '1366x768, fitted', query: '', ratio: 1, width: 1366, height: 768 },
];

// PNG, 8 bits a channel, RGB or RGBA, not interlaced: to RGBA.
function decodePng(data) {
  check(data.subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10])), 'not a PNG');
  let width = 0, height = 0, type = 0;
  const idat = [];
  for (let at = 8; at < data.length;) {
    const length = data.readUInt32BE(at), kind = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      check(body[8] === 8 && (type === 2 || type === 6) && body[12] === 0, `a PNG of depth ${body[8]}, type ${type}`);
    } else if (kind === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const channels = type === 6 ? 4 : 3, stride = width * channels;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const from = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let v = from[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = v & 0xFF;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let i = 0, j = 0; i < rows.length; i += channels, j += 4) rows.copy(rgba, j, i, i + 3);
  return { width, height, rgba };
}

function covering(r, ratio) {
  const left = Math.floor(r.left * ratio), top = Math.floor(r.top * ratio);
  return { left, top, width: Math.ceil((r.left + r.width) * ratio) - left, height: Math.ceil((r.top + r.height) * ratio) - top };
}

function gray(p, i) { return (p[i] * 11 + p[i + 1] * 16 + p[i + 2] * 5) / 32; }

// The checks on one PNG against the canvas. `exact`: no drawing goes on,
// so that where no caption stands the PNG is the canvas.
function checkPng(png, canvas, ratio, shown, expected, exact, what) {
  const device = covering(area, ratio);
  check(png.width === device.width && png.height === device.height,
    `${what}: a PNG of ${png.width} x ${png.height}, not ${device.width} x ${device.height}`);
  const names = shown.map((s) => s.name).sort();
  check(names.join() === [...expected].sort().join(), `${what}: captions shown: ${names.join()}`);
  const covered = new Uint8Array(png.width * png.height);
  for (const s of shown) {
    const box = covering(s, ratio);
    let ink = 0;
    for (let y = Math.max(box.top, device.top); y < Math.min(box.top + box.height, device.top + device.height); y++)
      for (let x = box.left; x < box.left + box.width; x++) {
        const i = (y - device.top) * png.width + (x - device.left);
        covered[i] = 1;
        const p = i * 4, q = (y * canvas.width + x) * 4;
        // Ink: dark, and not the picture's own.
        if (gray(png.rgba, p) < 96 && (png.rgba[p] !== canvas.rgba[q] || png.rgba[p + 1] !== canvas.rgba[q + 1]
          || png.rgba[p + 2] !== canvas.rgba[q + 2])) ink++;
      }
    check(ink >= 4 * ratio * ratio, `${what}: ${s.name} has ${ink} pixels of ink`);
  }
  if (!exact) return;
  for (let y = 0; y < png.height; y++)
    for (let x = 0; x < png.width; x++) {
      const i = y * png.width + x;
      if (covered[i]) continue;
      const p = i * 4, q = ((y + device.top) * canvas.width + x + device.left) * 4;
      if (png.rgba[p] !== canvas.rgba[q] || png.rgba[p + 1] !== canvas.rgba[q + 1] || png.rgba[p + 2] !== canvas.rgba[q + 2])
        throw new Error(`${what}: (${x}, ${y}) is ${Array.from(png.rgba.subarray(p, p + 3))}, the canvas's `
          + `${Array.from(canvas.rgba.subarray(q, q + 3))}`);
    }
}

// The captions and labels the page shows over the kept area, window pixels.
async function shownCaptions(page) {
  const all = await page.evaluate(() => {
    const unit = ondaroPage.unit;
    return Array.from(document.querySelectorAll('#frmOndaro > .caption, #frmOndaro > .label'))
      .filter((el) => !el.hidden && el.offsetParent !== null)
      .map((el) => ({ name: el.id, left: el.offsetLeft / unit, top: el.offsetTop / unit,
        width: el.offsetWidth / unit, height: el.offsetHeight / unit }));
  });
  return all.filter((s) => s.left < area.left + area.width && s.left + s.width > area.left
    && s.top < area.top + area.height && s.top + s.height > area.top);
}

async function canvasRatio(page) {
  return page.evaluate(() => {
    const c = document.querySelector('#frmOndaro canvas');
    return c.width / (parseFloat(c.style.width) / ondaroPage.unit);
  });
}

// The picture's context menu, opened by a right click on the picture.
async function choose(page, item) {
  const at = await page.evaluate(() => {
    const client = document.getElementById('frmOndaro').getBoundingClientRect();
    const per = client.width / 781;
    return { x: client.left + 600 * per, y: client.top + 450 * per };
  });
  await page.mouse.click(at.x, at.y, { button: 'right' });
  await page.waitForSelector(`#${item}`, { visible: true, timeout: 60000 });
  await page.click(`#${item}`);
}

// The next PNG the browser downloads into `folder`, ondaro.png, once whole;
// removed, so that the next is ondaro.png again. Firefox writes a download
// under a name of its own (such as zyOQ6llX.png) and renames it when it is
// whole, so another name is only a fault if it is all that is left.
async function downloaded(folder) {
  let names = [];
  for (let waited = 0; waited < 120000; waited += 50) {
    names = fs.readdirSync(folder);
    if (names.includes('ondaro.png') && !names.some((n) => /\.(part|crdownload)$/.test(n))) {
      const data = fs.readFileSync(path.join(folder, 'ondaro.png'));
      fs.rmSync(path.join(folder, 'ondaro.png'));
      return data;
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`no ondaro.png was downloaded into ${folder} in 120 s; it holds: ${names.join(', ') || 'nothing'}`);
}

async function clipboardPng(page) {
  const base64 = await page.evaluate(async () => {
    const items = await navigator.clipboard.read();
    const item = items.find((i) => i.types.includes('image/png'));
    if (!item) return null;
    const bytes = new Uint8Array(await (await item.getType('image/png')).arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  });
  check(base64, 'no PNG on the clipboard');
  return Buffer.from(base64, 'base64');
}

// Firefox downloads into its own folder, named at its start; Chromium is
// told where.
const firefoxFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'ondaro-downloads-'));
// Headless Firefox keeps only text on its clipboard: it runs on a private
// X server, whose clipboard takes images.
if (!fs.existsSync('/usr/bin/Xvfb')) {
  console.log('SKIP: Xvfb is not installed (xvfb)');
  process.exit(SKIPPED);
}
// It ends when told to at this script's exit, and by itself once Firefox,
// its one client, has gone.
const xvfb = spawn('/usr/bin/Xvfb', ['-displayfd', '3', '-screen', '0', '1400x900x24', '-nolisten', 'tcp', '-terminate'],
  { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
const display = await new Promise((resolve, reject) => {
  xvfb.stdio[3].on('data', (d) => resolve(':' + String(d).trim()));
  xvfb.on('exit', (status) => reject(new Error(`Xvfb ended with status ${status}`)));
});
process.on('exit', () => {
  xvfb.kill();
  fs.rmSync(firefoxFolder, { recursive: true, force: true });
});

await inBrowsers(['chromium', 'firefox'], async (browser, name) => {
  let folder = firefoxFolder;
  if (name === 'chromium') {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'ondaro-downloads-'));
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await cdp.send('Browser.grantPermissions', { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
  }
  try {
    for (const c of cases) {
      const { page, errors } = await openPage(browser, { query: '?pace=free' + c.query, ratio: c.ratio,
        width: c.width, height: c.height });
      await windowShown(page);
      await page.bringToFront();
      const ratio = await canvasRatio(page);
      const what = (when) => `${c.name} (${ratio}), ${when}`;

      await choose(page, 'save-picture');
      checkPng(decodePng(await downloaded(folder)), await canvasPicture(page), ratio, await shownCaptions(page),
        captions, true, what('saved before a run'));

      await page.click('#ComSinusovka');
      await runEnded(page);
      const finished = await canvasPicture(page);
      const shown = await shownCaptions(page);
      await choose(page, 'save-picture');
      const saved = await downloaded(folder);
      checkPng(decodePng(saved), finished, ratio, shown, [...captions, ...letters], true, what('saved after a run'));

      await choose(page, 'copy-picture');
      await page.waitForFunction(() => document.getElementById('announcement').textContent.includes('clipboard'),
        { timeout: 60000 });
      const copied = await clipboardPng(page);
      checkPng(decodePng(copied), finished, ratio, shown, [...captions, ...letters], true, what('copied from the menu'));
      check(decodePng(copied).rgba.equals(decodePng(saved).rgba), `${what('copied')}: not the saved picture`);

      await page.evaluate(() => navigator.clipboard.writeText(''));
      await page.keyboard.down('Control');
      await page.keyboard.press('c');
      await page.keyboard.up('Control');
      await page.waitForFunction(async () => {
        const items = await navigator.clipboard.read();
        return items.some((i) => i.types.includes('image/png'));
      }, { timeout: 60000, polling: 100 });
      check(decodePng(await clipboardPng(page)).rgba.equals(decodePng(saved).rgba),
        `${what('copied by Ctrl+C')}: not the saved picture`);
      check(errors.length === 0, `${what('errors')}: ${errors.join('; ')}`);
      await page.close();
    }

    // During a run: the picture as it stands, with the captions then shown
    // (the letters wait for the run's end); the run goes on to its end.
    // At the slow end, 1 ms a count: a run of 33 hours, well under way at
    // the save however busy the machine.
    const { page } = await openPage(browser, { query: '?steady-pace=1ms&fit=none', ratio: 1 });
    await windowShown(page);
    await page.bringToFront();
    await page.evaluate(() => {
      const bar = document.getElementById('HScroll1');
      bar.focus();
    });
    await page.keyboard.press('End');
    await page.click('#ComSinusovka');
    await runStarted(page);
    await choose(page, 'save-picture');
    const during = decodePng(await downloaded(folder));
    check(await page.evaluate(() => document.body.classList.contains('running')), 'the run ended before the save');
    const shown = await shownCaptions(page);
    checkPng(during, await canvasPicture(page), 1, shown, captions, false, 'saved during a run');
    await page.close();

    // Where the browser refuses the page its clipboard, the page says so.
    if (name === 'chromium') {
      const cdp = await browser.target().createCDPSession();
      await cdp.send('Browser.resetPermissions');
      await cdp.send('Browser.setPermission', { permission: { name: 'clipboard-write' }, setting: 'denied' });
      const { page } = await openPage(browser, { query: '?pace=free&fit=none', ratio: 1 });
      await windowShown(page);
      await page.bringToFront();
      await choose(page, 'copy-picture');
      await page.waitForFunction(() => document.getElementById('message').open, { timeout: 60000 });
      const said = await page.evaluate(() => document.getElementById('message').textContent.replace(/\s+/g, ' ').trim());
      check(/^Copy picture The picture could not be put on the clipboard: .*Save picture as PNG keeps it in a file instead\. OK$/
        .test(said), `refused: ${said}`);
      await page.close();
    }
  } finally {
    if (folder !== firefoxFolder) fs.rmSync(folder, { recursive: true, force: true });
  }
}, {
  firefoxDisplay: display,
  firefoxPrefs: {
    'browser.download.dir': firefoxFolder,
    'browser.download.folderList': 2,
    'browser.download.useDownloadDir': true,
    'browser.download.always_ask_before_handling_new_types': false,
    'browser.download.start_downloads_in_tmp_dir': false,
    'browser.download.alwaysOpenPanel': false,
    'browser.helperApps.neverAsk.saveToDisk': 'image/png',
    // The clipboard read back without the paste prompt a user would answer.
    'dom.events.testing.asyncClipboard': true,
  },
});
