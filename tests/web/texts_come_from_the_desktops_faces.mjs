// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every character of the window's texts, blanks included, is drawn on the
// page from the very face the desktop draws it from: the face Qt's font
// matching picks for it (ondaro_desktop_faces lists them, fallback
// included) is the one the page's font rules give it, embedded, and the
// browser draws it as that face alone draws it, in both browsers; and
// Chromium, asked which font it drew the character with, names that
// embedded face: the PostScript name its own data holds, which is not the
// name of the font it was cut from.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { postScriptName } from './font_names.mjs';
import { check, inBrowsers, openPage, SKIPPED, windowShown } from './lib.mjs';

const tool = process.env.ONDARO_DESKTOP_FACES;
if (!tool || !fs.existsSync(tool)) {
  console.log(`SKIP: the desktop's list of faces is not built (${tool})`);
  process.exit(SKIPPED);
}
const desktop = execFileSync(tool, [], {
  encoding: 'utf8', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', LC_ALL: 'C', LANG: 'C' },
}).trim().split('\n').map((line) => {
  const [control, code, family, weight, postScript] = line.split('\t');
  return { control, code: parseInt(code.slice(2), 16), family, weight: Number(weight), postScript };
});
check(desktop.some((d) => d.code === 0x03d5), 'the desktop lists no phi');

const named = (d) => `U+${d.code.toString(16).toUpperCase().padStart(4, '0')} '${String.fromCodePoint(d.code)}' of ${d.control}`;

// For each listed character: the element that shows it, its font as the
// page sets it, and the face the page's font rules pick for it: the first
// family of the element's list with an embedded face of its weight whose
// range holds the character. A probe with the same font and that character
// alone is left in the page for the browser to be asked about.
async function pageFaces(page) {
  return page.evaluate((rows) => {
    const faces = [];
    for (const sheet of document.styleSheets) {
      for (const rule of sheet.cssRules) {
        if (!(rule instanceof CSSFontFaceRule)) continue;
        const ranges = (rule.style.getPropertyValue('unicode-range') || 'U+0-10FFFF').split(',').map((r) => {
          const [a, b = a] = r.trim().replace(/^U\+/i, '').split('-');
          return [parseInt(a, 16), parseInt(b, 16)];
        });
        faces.push({ family: rule.style.getPropertyValue('font-family').replace(/^["']|["']$/g, ''),
          weight: Number(rule.style.getPropertyValue('font-weight')), ranges, src: rule.style.getPropertyValue('src') });
      }
    }
    const families = (list) => list.split(',').map((f) => f.trim().replace(/^["']|["']$/g, ''));
    const found = rows.map((row, i) => {
      const el = document.getElementById(row.control);
      if (!el) return { missing: 'no element' };
      const ch = String.fromCodePoint(row.code);
      let holder = null;
      if (el instanceof HTMLInputElement) {
        holder = el;
      } else {
        const walk = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
        for (let n = walk.nextNode(); n && !holder; n = walk.nextNode()) if (n.data.includes(ch)) holder = n.parentElement;
      }
      if (!holder) return { missing: 'not in the element' };
      const style = getComputedStyle(holder);
      const weight = Number(style.fontWeight);
      let chosen = null;
      for (const family of families(style.fontFamily)) {
        chosen = faces.find((f) => f.family === family && f.weight === weight
          && f.ranges.some(([a, b]) => row.code >= a && row.code <= b));
        if (chosen) break;
      }
      const probe = document.createElement('span');
      probe.id = `face-probe-${i}`;
      probe.style.cssText = 'position: absolute; left: 0; top: 0; white-space: pre';
      for (const p of ['font-family', 'font-size', 'font-weight', 'font-style'])
        probe.style.setProperty(p, style.getPropertyValue(p));
      probe.textContent = ch;
      document.body.appendChild(probe);
      return { fonts: style.fontFamily, weight, family: chosen && chosen.family, chosenWeight: chosen && chosen.weight,
        face: faces.indexOf(chosen) };
    });
    // Laid out, so that the faces the probes need start loading.
    void document.body.offsetWidth;
    // The characters each control shows on the page that the desktop's
    // list lacks: a text of the page's own would be drawn unchecked.
    const controls = new Set(rows.map((r) => r.control));
    const unlisted = [];
    for (const control of controls) {
      const el = document.getElementById(control);
      if (!el) continue;
      let text = el instanceof HTMLInputElement ? el.value : '';
      const walk = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
      for (let n = walk.nextNode(); n; n = walk.nextNode()) {
        let owner = n.parentElement;
        while (owner && !controls.has(owner.id)) owner = owner.parentElement;
        if (owner === el) text += n.data;
      }
      for (const ch of text) {
        const code = ch.codePointAt(0);
        if (!rows.some((r) => r.control === control && r.code === code)) unlisted.push({ control, code });
      }
    }
    return { found, unlisted, sources: faces.map((f) => f.src) };
  }, desktop);
}

// Whether the browser draws each character in the element's font as it
// draws it in the chosen face alone: the same advance and ink box, at a
// size large enough to tell faces apart.
async function drawnAsChosen(page, shown) {
  return page.evaluate(async (rows, shown) => {
    const context = document.createElement('canvas').getContext('2d');
    const measure = async (font, ch) => {
      // A face that fails to load is drawn with another, as the check shows.
      await document.fonts.load(font, ch).catch(() => {});
      context.font = font;
      const m = context.measureText(ch);
      return [m.width, m.actualBoundingBoxLeft, m.actualBoundingBoxRight, m.actualBoundingBoxAscent,
        m.actualBoundingBoxDescent].map((v) => Math.round(v * 100)).join(' ');
    };
    const alike = [];
    for (let i = 0; i < rows.length; i++) {
      const p = shown[i];
      if (p.missing || !p.family) { alike.push(true); continue; }
      const ch = String.fromCodePoint(rows[i].code);
      alike.push(await measure(`${p.weight} 200px ${p.fonts}`, ch) === await measure(`${p.weight} 200px "${p.family}"`, ch));
    }
    return alike;
  }, desktop, shown);
}

await inBrowsers(['chromium', 'firefox'], async (browser, name) => {
  const { page } = await openPage(browser, { width: 1366, height: 768 });
  await windowShown(page);
  const { found: shown, unlisted, sources } = await pageFaces(page);
  await page.evaluate(() => document.fonts.ready);
  const alike = await drawnAsChosen(page, shown);
  const faults = unlisted.map((u) => `${named(u)}: shown on the page, not on the desktop`);
  desktop.forEach((d, i) => {
    const p = shown[i];
    if (p.missing) faults.push(`${named(d)}: ${p.missing} on the page`);
    else if (!p.family) faults.push(`${named(d)}: no embedded face of ${p.fonts} at ${p.weight} holds it, so the browser's own fonts draw it; the desktop draws it from ${d.family} ${d.weight}`);
    else if (p.family !== d.family || p.chosenWeight !== d.weight)
      faults.push(`${named(d)}: the page draws it from ${p.family} ${p.chosenWeight}, the desktop from ${d.family} ${d.weight}`);
    else if (!alike[i]) faults.push(`${named(d)}: ${name} does not draw it as ${p.family} ${p.chosenWeight} draws it`);
  });
  if (name === 'chromium') {
    // Each embedded face by its own name, one name a face.
    const faceNames = sources.map(postScriptName);
    check(faceNames.every((n) => n) && new Set(faceNames).size === faceNames.length,
      `the embedded faces are not each named apart: ${faceNames.join(', ')}`);
    // The browser's own word on the font each probe was drawn with.
    const cdp = await page.createCDPSession();
    await cdp.send('DOM.enable');
    await cdp.send('CSS.enable');
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    for (let i = 0; i < desktop.length; i++) {
      if (shown[i].missing) continue;
      const d = desktop[i];
      const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: `#face-probe-${i}` });
      const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
      const used = fonts.map((f) => `${f.postScriptName}${f.isCustomFont ? '' : ' (installed)'}`);
      const meant = shown[i].face >= 0 ? faceNames[shown[i].face] : null;
      if (!meant) continue; // a fault already: no embedded face holds it
      if (fonts.length !== 1 || !fonts[0].isCustomFont || fonts[0].postScriptName !== meant)
        faults.push(`${named(d)}: Chromium draws it with ${used.join(', ') || 'nothing'}, not with the embedded ${meant}, cut from the desktop's ${d.postScript}`);
      else if (meant === d.postScript)
        faults.push(`${named(d)}: the embedded face cut from ${d.postScript} keeps that font's name`);
    }
  }
  check(faults.length === 0, `${faults.length} of ${desktop.length} characters:\n  ${faults.join('\n  ')}`);
  console.log(`${name}: ${desktop.length} characters, each from the desktop's face`);
});
