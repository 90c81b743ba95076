// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A run that fails shows the desktop's message in a modal dialog titled
// Ondaro; the run ends at the failing call (its boxes stay hidden), and the
// input made during the run is handled once the dialog is acknowledged, in
// order: here the scroll bar moved one step, then Exit. Before the run,
// three marks this page alone draws (tests/web/failing_run.cpp) show on the
// canvas in their own colours, red, green and blue, in that order.
import { check, inBrowsers, openPage, windowShown } from './lib.mjs';
import { runEnded, runStarted } from './run.mjs';

await inBrowsers(['chromium', 'firefox'], async (browser) => {
  // One CSS pixel a window pixel, so that the marks stand where they are drawn.
  const { page } = await openPage(browser, { query: '?steady-pace=20ns&fit=none', variable: 'ONDARO_FAILING_PAGE' });
  await windowShown(page);
  const marks = await page.evaluate(() => {
    const c = document.querySelector('#frmOndaro canvas');
    const ratio = window.devicePixelRatio || 1;
    const at = (x, y) => Array.from(c.getContext('2d').getImageData(Math.round(x * ratio), Math.round(y * ratio), 1, 1).data);
    return [at(8, 4), at(24, 4), at(40, 4)];
  });
  const colours = ['255,0,0,255', '0,255,0,255', '0,0,255,255'];
  check(marks.every((m, i) => m.join() === colours[i]),
    `the red, green and blue marks show on the canvas as ${marks.map((m) => m.join()).join(' / ')}`);
  await page.focus('#HScroll1');
  await page.keyboard.press('End');
  await page.waitForFunction(() => document.getElementById('nSpomaleni').value === '30000', { timeout: 10000 });
  await page.click('#ComSinusovka');
  await runStarted(page);
  await page.click('#HScroll1 .less');
  await page.click('#cmdKonec');
  await page.waitForFunction(() => document.getElementById('message').open, { timeout: 120000 });
  const shown = await page.evaluate(() => ({
    title: document.querySelector('#message .message-title').textContent,
    text: document.querySelector('#message .message-text').textContent,
    modal: document.querySelector('#message').matches(':modal'),
    store: document.getElementById('nSpomaleni').value,
    revealed: !document.getElementById('nT').hidden,
    shown: !document.getElementById('window').hidden,
  }));
  check(shown.title === 'Ondaro' && shown.text === 'Text: "Spomaleni" is not a whole number',
    `the dialog says "${shown.title}": "${shown.text}"`);
  check(shown.modal, 'the dialog is not modal');
  check(!shown.revealed, 'the failed run went on to reveal its boxes');
  check(shown.shown && shown.store === 'Spomaleni', `input handled before the dialog was acknowledged: store "${shown.store}"`);
  await page.keyboard.press('Enter');
  await runEnded(page);
  await page.waitForFunction(() => document.getElementById('window').hidden, { timeout: 30000 }).catch(() => {});
  const after = await page.evaluate(() => ({
    store: document.getElementById('nSpomaleni').value,
    ended: document.getElementById('window').hidden,
    open: document.getElementById('message').open,
  }));
  check(!after.open, 'the dialog stayed open');
  check(after.store === '29999' && after.ended, `after the dialog: store "${after.store}", ended ${after.ended}`);
});
