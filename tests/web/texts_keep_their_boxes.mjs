// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A reader's minimum font size (24 CSS pixels), or Firefox's zoom of text
// alone to 200%, leaves the window as it is: each text of the window keeps
// the size it has without the setting and stays inside its box, and no two
// controls overlap; the page's own message outside the window does follow
// the setting.
import { check, launch, openPage, SKIPPED, windowShown } from './lib.mjs';
import { runEnded } from './run.mjs';

// Each shown text of the window: its box and the extent of its text.
async function texts(page) {
  return page.evaluate(() => {
    const found = {};
    const all = [document.getElementById('title'), document.getElementById('close'),
      ...document.querySelectorAll('#frmOndaro > .caption, #frmOndaro > .label, #frmOndaro > .button')];
    for (const el of all) {
      if (el.getClientRects().length === 0 || !el.textContent.trim()) continue;
      const range = document.createRange();
      range.selectNodeContents(el);
      const t = range.getBoundingClientRect();
      const b = el.getBoundingClientRect();
      found[el.id] = { text: [t.left, t.top, t.width, t.height], box: [b.left, b.top, b.width, b.height] };
    }
    // What the page says outside the window, at 11 CSS pixels asked.
    const probe = document.createElement('span');
    probe.style.fontSize = '11px';
    probe.textContent = 'Ondaro has ended.';
    document.body.appendChild(probe);
    const outside = probe.getBoundingClientRect().height;
    probe.remove();
    const controls = ['ComSinusovka', 'cmdKonec', 'HScroll1'].map((id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { id, left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    });
    return { found, outside, controls };
  });
}

async function read(name, settings) {
  const browser = await launch(name, settings);
  if (!browser) return null;
  try {
    const { page } = await openPage(browser, { query: '?pace=free', ratio: 1, width: 1366, height: 768 });
    await windowShown(page);
    await page.evaluate(() => document.fonts.ready);
    const before = await texts(page);
    await page.click('#ComSinusovka');
    await runEnded(page);
    return { before, after: await texts(page) };
  } finally {
    await browser.close();
  }
}

let ran = 0;
let failed = false;
for (const name of ['chromium', 'firefox']) {
  try {
    const plain = await read(name, {});
    if (!plain) continue;
    ran++;
    const settings = [{ minimumFontSize: 24 }, ...(name === 'firefox' ? [{ textZoom: 200 }] : [])];
    for (const setting of settings) {
      const large = await read(name, setting);
      const what = JSON.stringify(setting);
      check(large.before.outside > plain.before.outside * 1.5,
        `${what} is not in force: text outside the window ${large.before.outside} high, ${plain.before.outside} without`);
      for (const when of ['before', 'after']) {
        const want = plain[when].found;
        const got = large[when].found;
        check(Object.keys(got).join() === Object.keys(want).join(), `${what}, ${when} a run: the texts shown differ`);
        for (const [id, g] of Object.entries(got)) {
          const w = want[id];
          const [tl, , tw, th] = g.text;
          const [bl, , bw] = g.box;
          check(Math.abs(tw - w.text[2]) < 0.5 && Math.abs(th - w.text[3]) < 0.5,
            `${what}, ${when} a run: ${id}'s text is ${tw} x ${th}, ${w.text[2]} x ${w.text[3]} without the setting`);
          check(tl >= bl - 0.5 && tl + tw <= bl + bw + 0.5, `${what}, ${when} a run: ${id}'s text overflows its box across`);
          check(g.box.join() === w.box.join(), `${what}, ${when} a run: ${id}'s box moved`);
        }
        const c = large[when].controls;
        for (let i = 0; i < c.length; i++)
          for (let j = i + 1; j < c.length; j++)
            check(c[i].right <= c[j].left || c[j].right <= c[i].left || c[i].bottom <= c[j].top || c[j].bottom <= c[i].top,
              `${what}, ${when} a run: ${c[i].id} overlaps ${c[j].id}`);
      }
      console.log(`${name}, ${what}: every text as without it`);
    }
    console.log(`ok: ${name}`);
  } catch (e) {
    failed = true;
    console.log(`FAIL: ${name}: ${e.stack || e}`);
  }
}
if (ran === 0) process.exit(SKIPPED);
process.exit(failed ? 1 : 0);
