// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Takes a picture of the page as a user sees it, for looking at by hand:
//   ONDARO_PAGE=build/web/ondaro.html node tests/web/screenshot.mjs OUT.png [ratio] [query] [run] [WxH] [iframe]
// WxH is the viewport in CSS pixels (1000x800 unless given); with "iframe"
// the page is opened in a frame of that size inside a host page.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, openPage, pageUrl, windowShown } from './lib.mjs';

const [out, ratio = '1', query = '', run = '', size = '1000x800', frame = ''] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);
const browser = await launch(process.env.ONDARO_BROWSER || 'chromium');
let shown;
let page;
if (frame) {
  const host = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'ondaro-host-')), 'host.html');
  fs.writeFileSync(host, `<!DOCTYPE html><body style="margin:20px;background:#ddd"><p>A course page</p>`
    + `<iframe src="${pageUrl(query)}" width="${width}" height="${height}" title="Ondaro"></iframe></body>`);
  page = await browser.newPage();
  await page.setViewport({ width: width + 80, height: height + 120, deviceScaleFactor: Number(ratio) });
  await page.goto('file://' + host, { waitUntil: 'load' });
  const f = await (await page.$('iframe')).contentFrame();
  await f.waitForFunction(() => window.ondaroShownAt !== undefined, { timeout: 60000 }).catch(() => {});
  shown = f;
} else {
  ({ page } = await openPage(browser, { ratio: Number(ratio), query, width, height }));
  await windowShown(page).catch(() => {});
  shown = page;
}
if (run) {
  await shown.click('#ComSinusovka');
  await shown.waitForFunction(() => !document.body.classList.contains('running'), { timeout: 300000 });
}
console.log(JSON.stringify(await shown.evaluate(() => ({
  viewport: [document.documentElement.clientWidth, document.documentElement.clientHeight],
  ratio: window.devicePixelRatio,
  window: (() => { const r = document.getElementById('window').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height]; })(),
  canvas: (() => { const c = document.querySelector('canvas'); return [c.width, c.height]; })(),
  scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight,
    window.scrollX, window.scrollY],
}))));
await page.screenshot({ path: out });
await browser.close();
