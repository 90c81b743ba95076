// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Exit, or closing the window, ends the program: the window goes away and
// the page says that Ondaro has ended and how to start it again.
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
    }));
    check(s.hidden, `${button} left the window shown`);
    check(/Ondaro has ended/.test(s.status) && /reload/i.test(s.status), `${button}: the page says "${s.status}"`);
    // As the page says: reloading starts it again.
    await page.reload({ waitUntil: 'load' });
    await windowShown(page);
    check(await page.evaluate(() => !document.getElementById('window').hidden), 'reloading did not start it again');
    await page.close();
  }
});
