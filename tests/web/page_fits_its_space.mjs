// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page fits the whole window to the space it is given, by one factor,
// centred, with no scroll bars and never opened scrolled: on laptops,
// tablets and phones both ways up, zoomed, and in a learning platform's
// frame. The canvas holds one pixel a device pixel and shows each on one,
// and after a run its picture is the desktop's at the same ratio
// (QT_SCALE_FACTOR), pixel for pixel.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { check, inBrowsers, openPage, pageUrl } from './lib.mjs';
import { canvasPicture, desktopPicture, pictureDifference } from './pictures.mjs';
import { runEnded } from './run.mjs';
import { table } from './table.mjs';

// The window around its client area: a border of 1 and a title bar of 24.
const windowWidth = table.width + 2;
const windowHeight = table.height + 24 + 2;

// A browser zoomed to 200% shows the page in half the CSS pixels at twice
// the device pixel ratio: that is how the zooms are given here.
const cases = [
  { name: '1366x768', width: 1366, height: 768, ratio: 1 },
  { name: '1280x800@2', width: 1280, height: 800, ratio: 2 },
  { name: '768x1024@2', width: 768, height: 1024, ratio: 2 },
  { name: '1024x768@2', width: 1024, height: 768, ratio: 2 },
  { name: '390x844@3', width: 390, height: 844, ratio: 3 },
  { name: '844x390@3', width: 844, height: 390, ratio: 3 },
  { name: 'iframe 600x450', width: 600, height: 450, ratio: 1, frame: true },
  { name: '1366x768 zoomed 200%', width: 683, height: 384, ratio: 2 },
  { name: '1366x768 zoomed 400%', width: 342, height: 192, ratio: 4 },
].map((c) => {
  // The picture's ratio is a whole number of 256ths, the largest that fits.
  const fit = Math.min(c.width / windowWidth, c.height / windowHeight);
  const pictureRatio = Math.floor(fit * c.ratio * 256) / 256;
  return { ...c, fit, factor: pictureRatio / c.ratio, pictureRatio };
});

// Made before any browser starts: the desktop's run blocks this process.
for (const c of cases) c.desktop = desktopPicture(c.pictureRatio);

// The page at a case's viewport, or in a frame of that size in a host page;
// the frame the window is in.
async function open(browser, c) {
  if (!c.frame) {
    const { page } = await openPage(browser, { query: '?pace=free', ratio: c.ratio, width: c.width, height: c.height });
    return { page, frame: page };
  }
  const host = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'ondaro-host-')), 'host.html');
  fs.writeFileSync(host, '<!DOCTYPE html><body style="margin:8px"><h1>A course</h1>'
    + `<iframe src="${pageUrl('?pace=free')}" width="${c.width}" height="${c.height}" title="Ondaro"></iframe>`);
  const { page } = await openPage(browser, { ratio: c.ratio, width: c.width + 100, height: c.height + 200 });
  await page.goto('file://' + host, { waitUntil: 'load' });
  return { page, frame: await (await page.$('iframe')).contentFrame() };
}

function near(a, b, by) { return Math.abs(a - b) <= by; }

// How many pixels of the picture the screen shows otherwise than the canvas
// holds them, where no control stands over it (window pixels 0-140 across,
// 120-290 down): none when each canvas pixel lies on one device pixel.
async function shownAsHeld(page) {
  const shot = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.querySelector('#frmOndaro canvas');
    const r = c.getBoundingClientRect();
    const screen = document.createElement('canvas');
    screen.width = img.width;
    screen.height = img.height;
    const sc = screen.getContext('2d');
    sc.drawImage(img, 0, 0);
    const ratio = ondaroPage.pictureRatio();
    const x0 = Math.round(r.left * devicePixelRatio), y0 = Math.round(r.top * devicePixelRatio);
    const top = Math.ceil(120 * ratio), width = Math.floor(140 * ratio), height = Math.floor(290 * ratio) - top;
    const shown = sc.getImageData(x0, y0 + top, width, height).data;
    const held = c.getContext('2d').getImageData(0, top, width, height).data;
    let differing = 0;
    for (let i = 0; i < held.length; i += 4)
      if (shown[i] !== held[i] || shown[i + 1] !== held[i + 1] || shown[i + 2] !== held[i + 2]) differing++;
    return differing;
  }, shot);
}

await inBrowsers(['chromium', 'firefox'], async (browser) => {
  for (const c of cases) {
    const { page, frame } = await open(browser, c);
    await frame.waitForFunction(() => window.ondaroShownAt !== undefined, { timeout: 60000 });
    const found = await frame.evaluate(() => {
      const root = document.documentElement;
      const w = document.getElementById('window').getBoundingClientRect();
      const canvas = document.querySelector('#frmOndaro canvas');
      return {
        viewport: { width: root.clientWidth, height: root.clientHeight },
        scroll: { width: document.scrollingElement.scrollWidth, height: document.scrollingElement.scrollHeight,
          x: window.scrollX, y: window.scrollY },
        window: { left: w.left, top: w.top, width: w.width, height: w.height },
        canvas: { width: canvas.width, height: canvas.height, shown: canvas.getBoundingClientRect().width },
        ratio: window.devicePixelRatio,
        pictureRatio: ondaroPage.pictureRatio(),
        focused: document.activeElement && document.activeElement.id,
      };
    });
    const where = `${c.name}`;
    const v = found.viewport;
    const w = found.window;
    check(v.width === c.width && v.height === c.height, `${where}: a viewport of ${v.width} x ${v.height}`);
    check(found.focused === 'ComSinusovka', `${where}: ${found.focused} has the focus`);
    check(found.scroll.width <= v.width && found.scroll.height <= v.height && found.scroll.x === 0 && found.scroll.y === 0,
      `${where}: the page scrolls: ${JSON.stringify(found.scroll)}`);
    check(w.left >= -0.01 && w.top >= -0.01 && w.left + w.width <= v.width + 0.01 && w.top + w.height <= v.height + 0.01,
      `${where}: the window at ${JSON.stringify(w)} is not inside the viewport`);
    check(near(w.width, windowWidth * c.factor, 0.01) && near(w.height, windowHeight * c.factor, 0.01),
      `${where}: the window is ${w.width} x ${w.height}, not scaled by ${c.factor}`);
    // It fills the viewport's width or height, less what the 256ths cost.
    check(near(w.width, v.width, windowWidth / 256 / c.ratio + 0.01) || near(w.height, v.height, windowHeight / 256 / c.ratio + 0.01),
      `${where}: the window of ${w.width} x ${w.height} leaves room in ${v.width} x ${v.height}`);
    check(near(w.left, (v.width - w.width) / 2, 1) && near(w.top, (v.height - w.height) / 2, 1),
      `${where}: the window at ${w.left}, ${w.top} is not centred`);
    check(found.pictureRatio === c.pictureRatio, `${where}: the picture at ${found.pictureRatio}, not ${c.pictureRatio}`);
    check(found.canvas.width === Math.ceil(table.width * c.pictureRatio)
      && found.canvas.height === Math.ceil(table.height * c.pictureRatio),
      `${where}: a canvas of ${found.canvas.width} x ${found.canvas.height} at ${c.pictureRatio}`);
    // One pixel of the picture on each device pixel: crisp.
    check(near(found.canvas.shown * found.ratio, found.canvas.width, 0.05),
      `${where}: ${found.canvas.width} canvas pixels on ${found.canvas.shown * found.ratio} device pixels`);
    await frame.click('#ComSinusovka');
    await runEnded(frame);
    const difference = pictureDifference(await canvasPicture(frame), c.desktop);
    check(!difference, `${where}, at ratio ${c.pictureRatio}: ${difference}`);
    if (!c.frame) {
      const resampled = await shownAsHeld(page);
      check(resampled === 0, `${where}: ${resampled} pixels of the picture show otherwise on the screen`);
    }
    console.log(`${where}: fit ${c.fit.toFixed(4)}, factor ${c.factor.toFixed(4)}, picture ratio ${c.pictureRatio.toFixed(4)}, canvas `
      + `${found.canvas.width} x ${found.canvas.height}`);
    await page.close();
  }
});
