// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Takes a picture of the page as a user sees it, for looking at by hand:
//   ONDARO_PAGE=build/web/ondaro.html node tests/web/screenshot.mjs OUT.png [ratio] [query] [run]
import { launch, openPage, windowShown } from './lib.mjs';

const [out, ratio = '1', query = '', run = ''] = process.argv.slice(2);
const browser = await launch(process.env.ONDARO_BROWSER || 'chromium');
const { page, errors } = await openPage(browser, { ratio: Number(ratio), query });
await windowShown(page).catch(() => {});
if (run) {
  await page.click('#ComSinusovka');
  await page.waitForFunction(() => !document.body.classList.contains('running'), { timeout: 300000 });
}
await page.screenshot({ path: out });
if (errors.length) console.log('page errors:', errors.join('\n'));
await browser.close();
