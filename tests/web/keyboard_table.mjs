// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard as on the desktop: on the scroll bar the arrows go the
// natural way (Right and Down towards the slow end), PageUp and PageDown by
// the trough's step, Home and End to the ends, each move written into the
// delay store; Return, Enter and Space press the focused button.
import { check, inBrowsers, openPage, windowShown } from './lib.mjs';
import { runEnded } from './run.mjs';

// From a position, a key, and the position it leads to.
const table = [
  [1, 'ArrowRight', 2],
  [2, 'ArrowDown', 3],
  [3, 'ArrowLeft', 2],
  [2, 'ArrowUp', 1],
  [1, 'ArrowLeft', 1],
  [1, 'PageDown', 11],
  [11, 'PageUp', 1],
  [1, 'End', 30000],
  [30000, 'ArrowRight', 30000],
  [30000, 'PageUp', 29990],
  [29990, 'Home', 1],
];

async function state(page) {
  return page.evaluate(() => ({
    value: Number(document.getElementById('HScroll1').getAttribute('aria-valuenow')),
    store: document.getElementById('nSpomaleni').value,
    focused: document.activeElement.id,
    running: document.body.classList.contains('running'),
    ended: document.getElementById('window').hidden,
    revealed: !document.getElementById('nT').hidden,
  }));
}

await inBrowsers(['chromium', 'firefox'], async (browser, name) => {
  const { page } = await openPage(browser, { query: '?pace=free' });
  await windowShown(page);
  await page.focus('#HScroll1');
  for (const [from, key, to] of table) {
    const before = await state(page);
    check(before.value === from, `before ${key}: the bar stands at ${before.value}, not ${from}`);
    await page.keyboard.press(key);
    // The store follows once the change's handler has run.
    await page.waitForFunction((v) => document.getElementById('nSpomaleni').value === String(v), { timeout: 10000 }, to)
      .catch(() => {});
    const after = await state(page);
    check(after.value === to && after.store === String(to),
      `${key} from ${from}: bar ${after.value}, store "${after.store}", not ${to}`);
  }

  // Each of the three keys presses Start: a whole run, its boxes revealed.
  await page.keyboard.press('Home');
  // Handlers started: the page holds input once for each round of them.
  await page.evaluate(() => {
    const hold = ondaroPage.holdInput;
    window.rounds = 0;
    ondaroPage.holdInput = function (h) { if (h) window.rounds++; return hold.apply(this, arguments); };
  });
  // The keypad's Enter where the driver can press it (not over WebDriver BiDi).
  for (const key of name === 'chromium' ? ['Enter', 'NumpadEnter', ' '] : ['Enter', ' ']) {
    const before = await page.evaluate(() => window.rounds);
    await page.focus('#ComSinusovka');
    await page.keyboard.press(key);
    await page.waitForFunction((n) => window.rounds > n, { timeout: 10000 }, before).catch(() => {});
    await runEnded(page);
    const s = await state(page);
    const rounds = await page.evaluate(() => window.rounds);
    check(rounds === before + 1 && s.revealed, `${JSON.stringify(key)} on Start ran ${rounds - before} runs`);
  }
  // And Exit: the window goes.
  await page.focus('#cmdKonec');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('window').hidden, { timeout: 10000 }).catch(() => {});
  check((await state(page)).ended, 'Enter on Exit left the window');
});
