// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page opened from file:// with the network off asks for nothing
// beyond itself: its program, fonts and icon are inside it, the fonts are
// loaded and used, and a whole run works.
import { check, inBrowsers, openPage, windowShown } from './lib.mjs';
import { runEnded } from './run.mjs';

await inBrowsers(['chromium', 'firefox'], async (browser, name) => {
  const { page, requests, errors } = await openPage(browser, { query: '?pace=free' });
  if (name === 'chromium') {
    // The network off for good measure, then the page opened again.
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
  }
  await windowShown(page);
  const found = await page.evaluate(async () => {
    await document.fonts.ready;
    const faces = [];
    document.fonts.forEach((f) => faces.push(`${f.family.replace(/"/g, '')} ${f.weight} ${f.status}`));
    const icons = Array.from(document.querySelectorAll('link[rel~="icon"]')).map((l) => l.href.slice(0, 22));
    return {
      protocol: location.protocol,
      faces,
      icons,
      scripts: Array.from(document.scripts).filter((s) => s.src).length,
      // The Greek letters drawn with an embedded face, not a system one.
      phi: document.fonts.check('19px "DejaVu Serif"', '\u03d5'),
    };
  });
  check(found.protocol === 'file:', `opened from ${found.protocol}`);
  check(found.scripts === 0, `${found.scripts} scripts come from files of their own`);
  check(found.icons.length > 0 && found.icons.every((h) => h.startsWith('data:image/')), `icons ${found.icons}`);
  for (const face of ['Liberation Sans 400', 'Liberation Serif 700', 'Liberation Serif 400', 'DejaVu Serif 400'])
    check(found.faces.includes(`${face} loaded`), `face ${face} not loaded: ${found.faces.join(', ')}`);
  check(found.phi, 'no embedded face draws the phi symbol');
  await page.click('#ComSinusovka');
  await runEnded(page);
  check(await page.evaluate(() => !document.getElementById('nT').hidden), 'the run did not end');
  check(requests.length === 0, `the page asked the network for ${requests.join(', ')}`);
  check(errors.length === 0, `page errors: ${errors.join('; ')}`);
});
