// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Exit, or closing the window, ends the program: the window goes away, the
// page says that Ondaro has ended and offers to start it again, which its
// button does in place, with one new window.
import { check, inBrowsers, openPage, windowShown } from './lib.mjs';

await inBrowsers(['chromium', 'firefox'], async (browser) => {
  for (const button of ['#cmdKonec', '#close']) {
    const { page } = await openPage(browser);
    await windowShown(page);
    await page.click(button);
    await page.waitForFunction(() => document.getElementById('window').hidden, { timeout: 10000 }).catch(() => {});
    const s = await page.evaluate(() => ({
      hidden: document.getElementById('window').hidden,
      status: document.getElementById('status').textContent,
      again: !document.getElementById('again').hidden,
    }));
    check(s.hidden, `${button} left the window shown`);
    check(/Ondaro has ended/.test(s.status) && s.again, `${button}: the page says "${s.status}", offering ${s.again ? 'a' : 'no'} new start`);
    await page.click('#again button');
    await page.waitForFunction(() => !document.getElementById('window').hidden, { timeout: 10000 }).catch(() => {});
    const t = await page.evaluate(() => ({
      shown: !document.getElementById('window').hidden,
      windows: document.querySelectorAll('#frmOndaro').length,
      starts: document.querySelectorAll('#ComSinusovka').length,
      status: document.getElementById('status').textContent,
    }));
    check(t.shown && t.windows === 1 && t.starts === 1 && t.status === '',
      `${button}, then the new start: ${JSON.stringify(t)}`);
    // And it ends again as the first did.
    await page.click(button);
    await page.waitForFunction(() => document.getElementById('window').hidden, { timeout: 10000 }).catch(() => {});
    check(await page.evaluate(() => document.getElementById('window').hidden), `${button} did not end the new start`);
    await page.close();
  }
});
