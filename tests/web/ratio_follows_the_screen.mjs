// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture follows the screen's ratio and the page's fit after the page
// has opened: moved to a screen of twice the ratio, the canvas grows and
// the run is the desktop's picture at the new ratio; resized during a
// run, the canvas follows at once and the run goes on.
import { check, inBrowsers, openPage, windowShown } from './lib.mjs';
import { canvasPicture, desktopPicture, pictureDifference } from './pictures.mjs';
import { runEnded, runStarted } from './run.mjs';
import { table } from './table.mjs';

const windowWidth = table.width + 2;
const windowHeight = table.height + 24 + 2;
function pictureRatio(width, height, ratio) {
  return Math.floor(Math.min(width / windowWidth, height / windowHeight) * ratio * 256) / 256;
}
const doubled = pictureRatio(1000, 800, 2);
const desktop = desktopPicture(doubled);

async function canvasSize(page) {
  return page.evaluate(() => { const c = document.querySelector('#frmOndaro canvas'); return [c.width, c.height]; });
}

async function canvasBecomes(page, ratio) {
  const size = [Math.ceil(table.width * ratio), Math.ceil(table.height * ratio)];
  await page.waitForFunction((w, h) => {
    const c = document.querySelector('#frmOndaro canvas');
    return c.width === w && c.height === h;
  }, { timeout: 30000 }, size[0], size[1]).catch(() => {});
  const found = await canvasSize(page);
  check(found.join() === size.join(), `a canvas of ${found.join(' x ')} at ratio ${ratio}, not ${size.join(' x ')}`);
}

await inBrowsers(['chromium', 'firefox'], async (browser) => {
  {
    const { page } = await openPage(browser, { query: '?pace=free', ratio: 1, width: 1000, height: 800 });
    await windowShown(page);
    await page.setViewport({ width: 1000, height: 800, deviceScaleFactor: 2 });
    await canvasBecomes(page, doubled);
    await page.click('#ComSinusovka');
    await runEnded(page);
    const difference = pictureDifference(await canvasPicture(page), desktop);
    check(!difference, `the run after the move to ratio 2, at ${doubled}: ${difference}`);
    await page.close();
  }
  {
    // 4001 steps of 30000 counts of 50 ns: a run of 6 s and more.
    const { page } = await openPage(browser, { query: '?steady-pace=50ns', ratio: 1, width: 1000, height: 800 });
    await windowShown(page);
    await page.focus('#HScroll1');
    await page.keyboard.press('End');
    await page.click('#ComSinusovka');
    await runStarted(page);
    await page.setViewport({ width: 600, height: 450, deviceScaleFactor: 1 });
    await canvasBecomes(page, pictureRatio(600, 450, 1));
    check(await page.evaluate(() => document.body.classList.contains('running')),
      'the run had ended before the canvas followed the resize');
    await runEnded(page);
    check(await page.evaluate(() => !document.getElementById('window').hidden), 'the window went with the resize');
    await page.close();
  }
});
