// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// After a run the page's canvas holds the desktop's picture, pixel for
// pixel, at device pixel ratios 1 and 2 (one CSS pixel a window pixel).
import { check, inBrowsers, openPage, windowShown } from './lib.mjs';
import { canvasPicture, desktopPicture, pictureDifference } from './pictures.mjs';
import { runEnded } from './run.mjs';

// Made before any browser starts: the desktop's run blocks this process.
const desktopPictures = new Map([1, 2].map((ratio) => [ratio, desktopPicture(ratio)]));

await inBrowsers(['chromium', 'firefox'], async (browser) => {
  for (const [ratio, desktop] of desktopPictures) {
    const { page } = await openPage(browser, { query: '?pace=free&fit=none', ratio });
    await windowShown(page);
    await page.click('#ComSinusovka');
    await runEnded(page);
    const difference = pictureDifference(await canvasPicture(page), desktop);
    check(!difference, `ratio ${ratio}: ${difference}`);
    await page.close();
  }
});
