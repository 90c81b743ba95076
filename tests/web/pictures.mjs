// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's picture after a run at a device pixel ratio, the page's
// canvas as it holds it, and the two compared pixel for pixel.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// Blocks this process while the desktop runs: make them before any browser
// starts.
export function desktopPicture(ratio) {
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

// `frame`: a page or a frame in one.
export async function canvasPicture(frame) {
  const canvas = await frame.evaluate(() => {
    const c = document.querySelector('#frmOndaro canvas');
    if (!c) throw new Error(`no canvas in ${location.href} ${document.readyState}`);
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    // As text: a long array is slow to pass, and too large for some drivers.
    let text = '';
    for (let i = 0; i < d.length; i += 0x8000) text += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, rgba: btoa(text) };
  });
  canvas.rgba = Buffer.from(canvas.rgba, 'base64');
  return canvas;
}

// Where the two differ, in words; null when they are the same.
export function pictureDifference(canvas, desktop) {
  if (canvas.width !== desktop.width || canvas.height !== desktop.height)
    return `canvas ${canvas.width} x ${canvas.height}, desktop ${desktop.width} x ${desktop.height}`;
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
  return differing === 0 ? null : `${differing} pixels differ, the first at ${first}`;
}
