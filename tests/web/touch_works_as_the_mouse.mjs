// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// On a phone's touch screen, where the window is scaled to half its size:
// every control takes touches over at least 24 CSS pixels across and down; on the
// scroll bar a tap on an arrow steps by 1, a held arrow repeats until it is
// let go, a tap on the trough moves by 10 and the thumb drags along the
// bar; a tap during a run waits for its end; and after Exit inside a
// learning platform's frame the page starts the program again in place.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { check, inBrowsers, openPage, pageUrl, windowShown } from './lib.mjs';
import { runEnded, runStarted } from './run.mjs';

// 4001 steps of up to 30000 counts of 50 ns: at the slow end a run of 6 s
// and more, long enough to tap during it on a loaded machine.
const query = '?steady-pace=50ns';

async function value(frame) {
  return frame.evaluate(() => Number(document.getElementById('HScroll1').getAttribute('aria-valuenow')));
}

// The middle of an element, in the page's coordinates (`offset` is where
// the frame it is in lies).
async function middle(frame, selector, offset = { x: 0, y: 0 }) {
  const r = await frame.evaluate((s) => {
    const b = document.querySelector(s).getBoundingClientRect();
    return { x: b.left + b.width / 2, y: b.top + b.height / 2, width: b.width, height: b.height };
  }, selector);
  return { ...r, x: r.x + offset.x, y: r.y + offset.y };
}

async function tap(page, frame, selector, offset) {
  const m = await middle(frame, selector, offset);
  await page.touchscreen.tap(m.x, m.y);
}

async function valueBecomes(frame, test, what) {
  await frame.waitForFunction(test, { timeout: 20000, polling: 50 }).catch(() => {});
  const v = await value(frame);
  check(await frame.evaluate(test), `the scroll bar reads ${v}, not ${what}`);
  return v;
}

await inBrowsers(['chromium'], async (browser) => {
  const { page } = await openPage(browser, { query, ratio: 3, width: 390, height: 844, touch: true });
  await windowShown(page);

  // Each target's hit area: how far a touch still finds it from its
  // middle, each way along its middle row and column, at least 24 CSS
  // pixels across and down.
  const reach = await page.evaluate(() => {
    const scale = document.getElementById('window').getBoundingClientRect().width / 783;
    const misses = [];
    for (const selector of ['#ComSinusovka', '#cmdKonec', '#close', '#HScroll1 .less', '#HScroll1 .more', '#HScroll1 .thumb']) {
      const el = document.querySelector(selector);
      const b = el.getBoundingClientRect();
      const x = b.left + b.width / 2, y = b.top + b.height / 2;
      const hits = (px, py) => { const found = document.elementFromPoint(px, py); return !!found && el.contains(found); };
      const extent = (dx, dy) => { let d = 0; while (d < 200 && hits(x + (d + 0.25) * dx, y + (d + 0.25) * dy)) d += 0.25; return d; };
      const across = extent(-1, 0) + extent(1, 0), down = extent(0, -1) + extent(0, 1);
      if (across < 24 || down < 24) misses.push(`${selector}: ${across} x ${down}`);
      if (b.height >= 24) misses.push(`${selector} is drawn ${b.height} high: the window is not scaled down`);
    }
    return { scale, misses };
  });
  check(reach.scale < 0.6, `the window is scaled by ${reach.scale}`);
  check(reach.misses.length === 0, `hit areas under 24 CSS pixels: ${reach.misses.join('; ')}`);

  // A tap on an arrow: one step.
  check(await value(page) === 1, 'the scroll bar does not start at 1');
  await tap(page, page, '#HScroll1 .more');
  await valueBecomes(page, () => document.getElementById('HScroll1').getAttribute('aria-valuenow') === '2', 2);
  // Held: it steps on until let go, then stops.
  const more = await middle(page, '#HScroll1 .more');
  await page.touchscreen.touchStart(more.x, more.y);
  await valueBecomes(page, () => Number(document.getElementById('HScroll1').getAttribute('aria-valuenow')) >= 6, '6 or more');
  await page.touchscreen.touchEnd();
  const released = await value(page);
  await new Promise((resolve) => setTimeout(resolve, 700));
  check(await value(page) === released, `the arrow went on from ${released} to ${await value(page)} once let go`);
  check(await page.evaluate(() => document.getElementById('nSpomaleni').value) === String(released),
    'the program did not get the arrow\'s steps');
  // A tap on the trough beside the thumb: one large step.
  const thumb = await middle(page, '#HScroll1 .thumb');
  const trough = await middle(page, '#HScroll1 .trough');
  await page.touchscreen.tap(trough.x + trough.width / 2 - 2, trough.y);
  await valueBecomes(page, new Function(`return document.getElementById('HScroll1').getAttribute('aria-valuenow') === '${released + 10}'`),
    released + 10);
  // The thumb dragged to the end of the bar, then back to its start.
  const dragged = await middle(page, '#HScroll1 .thumb');
  await page.touchscreen.touchStart(dragged.x, dragged.y);
  await page.touchscreen.touchMove(trough.x + trough.width, dragged.y);
  await page.touchscreen.touchEnd();
  await valueBecomes(page, () => document.getElementById('nSpomaleni').value === '30000', 30000);
  const end = await middle(page, '#HScroll1 .thumb');
  await page.touchscreen.touchStart(end.x, end.y);
  await page.touchscreen.touchMove((trough.x + end.x) / 2, end.y);
  const halfway = await value(page);
  check(halfway > 5000 && halfway < 25000, `half way along the bar the pace is ${halfway}`);
  await page.touchscreen.touchMove(thumb.x - trough.width, end.y);
  await page.touchscreen.touchEnd();
  await valueBecomes(page, () => document.getElementById('nSpomaleni').value === '1', 1);

  // A tap during a run waits for its end.
  await page.touchscreen.tap(more.x, more.y);
  await page.evaluate(() => { document.getElementById('HScroll1').focus(); });
  await page.keyboard.press('End');
  await valueBecomes(page, () => document.getElementById('nSpomaleni').value === '30000', 30000);
  await tap(page, page, '#ComSinusovka');
  await runStarted(page);
  await tap(page, page, '#HScroll1 .less');
  const during = await page.evaluate(() => ({
    value: document.getElementById('HScroll1').getAttribute('aria-valuenow'),
    running: document.body.classList.contains('running'),
  }));
  check(during.value === '30000', `the tap during the run moved the scroll bar to ${during.value} at once`);
  await runEnded(page);
  await valueBecomes(page, () => document.getElementById('nSpomaleni').value === '29999', '29999 after the run');
  await page.close();

  // Exit inside a frame, then the page's own button: the program again, in
  // the same frame, the host page untouched.
  const host = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'ondaro-host-')), 'host.html');
  fs.writeFileSync(host, '<!DOCTYPE html><body style="margin:8px"><h1>A course</h1>'
    + `<iframe src="${pageUrl('?pace=free')}" width="600" height="450" title="Ondaro"></iframe>`);
  const { page: hostPage } = await openPage(browser, { ratio: 2, width: 768, height: 1024, touch: true });
  await hostPage.goto('file://' + host, { waitUntil: 'load' });
  await hostPage.evaluate(() => { window.hostMark = 'still here'; });
  const frame = await (await hostPage.$('iframe')).contentFrame();
  await frame.waitForFunction(() => window.ondaroShownAt !== undefined, { timeout: 60000 });
  const box = await (await hostPage.$('iframe')).boundingBox();
  const inside = await hostPage.evaluate(() => {
    const f = document.querySelector('iframe');
    const s = getComputedStyle(f);
    return { x: parseFloat(s.borderLeftWidth) + parseFloat(s.paddingLeft), y: parseFloat(s.borderTopWidth) + parseFloat(s.paddingTop) };
  });
  const offset = { x: box.x + inside.x, y: box.y + inside.y };
  await tap(hostPage, frame, '#cmdKonec', offset);
  await frame.waitForFunction(() => document.getElementById('window').hidden, { timeout: 20000 });
  const again = await frame.evaluate(() => {
    const b = document.querySelector('#again button');
    return { shown: !document.getElementById('again').hidden && b.getClientRects().length > 0, text: b.textContent };
  });
  check(again.shown, 'after Exit the page offers no way to start again');
  await tap(hostPage, frame, '#again button', offset);
  await frame.waitForFunction(() => !document.getElementById('window').hidden, { timeout: 20000 }).catch(() => {});
  const restarted = await frame.evaluate(() => ({
    shown: !document.getElementById('window').hidden,
    windows: document.querySelectorAll('#frmOndaro').length,
    controls: document.querySelectorAll('#ComSinusovka').length,
    focused: document.activeElement && document.activeElement.id,
    offer: !document.getElementById('again').hidden,
  }));
  check(restarted.shown && restarted.windows === 1 && restarted.controls === 1 && !restarted.offer,
    `after "${again.text}": ${JSON.stringify(restarted)}`);
  check(restarted.focused === 'ComSinusovka', `${restarted.focused} has the focus after the new start`);
  check(await hostPage.evaluate(() => window.hostMark) === 'still here', 'the host page was reloaded');
  // The new window runs, and ends again.
  await tap(hostPage, frame, '#ComSinusovka', offset);
  await runEnded(frame);
  check(await frame.evaluate(() => !document.getElementById('labKlepnuti').hidden), 'the run did not end as it should');
  await tap(hostPage, frame, '#cmdKonec', offset);
  await frame.waitForFunction(() => document.getElementById('window').hidden, { timeout: 20000 });
  await hostPage.close();
});
