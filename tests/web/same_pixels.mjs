// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// After a run the page's canvas holds the desktop's picture, pixel for
// pixel, at device pixel ratios 1 and 2.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { check, inBrowsers, openPage, windowShown } from './lib.mjs';
import { runEnded } from './run.mjs';

function desktopPicture(ratio) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'ondaro-picture-')), 'desktop.ppm');
  execFileSync(process.env.ONDARO_DESKTOP_PICTURE, [file], {
    // In a sanitizer build its leaks are no matter of this test.
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', QT_SCALE_FACTOR: String(ratio), LC_ALL: 'C',
      ASAN_OPTIONS: `${process.env.ASAN_OPTIONS ? process.env.ASAN_OPTIONS + ':' : ''}detect_leaks=0` },
    stdio: ['ignore', 'inherit', 'inherit'],
  });
  const data = fs.readFileSync(file);
  fs.rmSync(path.dirname(file), { recursive: true, force: true });
  const header = data.subarray(0, 64).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  return { width: Number(header[1]), height: Number(header[2]), rgb: data.subarray(header[0].length) };
}

// Made before any browser starts: the desktop's run blocks this process.
const desktopPictures = new Map([1, 2].map((ratio) => [ratio, desktopPicture(ratio)]));

await inBrowsers(['chromium', 'firefox'], async (browser) => {
  for (const [ratio, desktop] of desktopPictures) {
    const { page } = await openPage(browser, { query: '?pace=free', ratio });
    await windowShown(page);
    await page.click('#ComSinusovka');
    await runEnded(page);
    const canvas = await page.evaluate(() => {
      const c = document.querySelector('#frmOndaro canvas');
      if (!c) throw new Error(`no canvas in ${location.href} ${document.readyState} ${document.documentElement.outerHTML.slice(0, 300)}`);
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      // As text: a long array is slow to pass, and too large for some drivers.
      let text = '';
      for (let i = 0; i < d.length; i += 0x8000) text += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
      return { width: c.width, height: c.height, rgba: btoa(text) };
    });
    canvas.rgba = Buffer.from(canvas.rgba, 'base64');
    check(canvas.width === desktop.width && canvas.height === desktop.height,
      `ratio ${ratio}: canvas ${canvas.width} x ${canvas.height}, desktop ${desktop.width} x ${desktop.height}`);
    let differing = 0;
    let first = null;
    for (let i = 0, j = 0; j < desktop.rgb.length; i += 4, j += 3) {
      if (canvas.rgba[i] !== desktop.rgb[j] || canvas.rgba[i + 1] !== desktop.rgb[j + 1]
        || canvas.rgba[i + 2] !== desktop.rgb[j + 2]) {
        if (!first) {
          const p = j / 3;
          first = `(${p % desktop.width}, ${Math.floor(p / desktop.width)}): page `
            + `${Array.from(canvas.rgba.subarray(i, i + 3))}, desktop ${Array.from(desktop.rgb.subarray(j, j + 3))}`;
        }
        differing++;
      }
    }
    check(differing === 0, `ratio ${ratio}: ${differing} pixels differ, the first at ${first}`);
    await page.close();
  }
});
