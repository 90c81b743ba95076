// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader reads: the browser's accessibility tree, the one it
// hands the platform's accessibility interface. Each control on the screen
// is there with its role, name and value, and no other (the picture, a
// hidden control) is; the scroll bar's value follows the
// keys; a run's end brings the captions it reveals. Chromium only: Firefox
// gives its tree to no driver that puppeteer speaks.
import { check, inBrowsers, openPage, windowShown } from './lib.mjs';
import { runEnded } from './run.mjs';
import { isOnScreen, table } from './table.mjs';

// What the tree should hold for the controls on the screen.
function expected({ afterRun, delay }) {
  return table.controls.filter((c) => isOnScreen(c, { afterRun })).map((c) => {
    switch (c.kind) {
      case 'button': return { role: 'button', name: c.text };
      case 'hscroll': return { role: 'scrollbar', value: delay, valuemin: 1, valuemax: 30000 };
      case 'option': return { role: 'radio', name: c.text };
      case 'frame': return { role: 'group', name: c.text };
      case 'textbox': return c.caption ? { role: 'StaticText', name: c.text } : { role: 'textbox', value: c.text };
      default: return { role: 'StaticText', name: c.text };
    }
  });
}

// The tree's nodes in document order, and those that have the focus. The
// page's title bar comes first: the window's caption and a Close button.
async function readTree(page) {
  const root = await page.accessibility.snapshot();
  const nodes = [];
  const focused = [];
  (function walk(n) {
    if (n !== root) nodes.push(n);
    if (n.focused) focused.push(n.name);
    for (const c of n.children || []) walk(c);
  })(root);
  const [title, close, ...controls] = nodes;
  check(title && title.role === 'StaticText' && title.name.startsWith('Ondaro'),
    `the tree begins with ${title && title.role} ${title && title.name}, not the caption`);
  check(close && close.role === 'button' && close.name === 'Close', 'the title bar has no Close button');
  return { nodes: controls, focused };
}

function checkTree(found, want, where) {
  const said = (n) => `${n.role} ${JSON.stringify(n.name ?? '')}${n.value !== undefined ? ` = ${n.value}` : ''}`;
  const reads = found.nodes.map(said).join(', ');
  check(found.nodes.length === want.length, `${where}: the tree reads ${reads}; it should read ${want.length} controls`);
  const left = [...found.nodes];
  for (const w of want) {
    const at = left.findIndex((n) => Object.entries(w).every(([key, value]) => n[key] === value));
    check(at >= 0, `${where}: no ${JSON.stringify(w)} in ${reads}`);
    left.splice(at, 1);
  }
  const bar = found.nodes.find((n) => n.role === 'scrollbar');
  check(bar.name && bar.name.length > 3, `${where}: the scroll bar has no name`);
}

await inBrowsers(['chromium'], async (browser) => {
  const { page } = await openPage(browser, { query: '?pace=free' });
  await windowShown(page);
  let found = await readTree(page);
  checkTree(found, expected({ afterRun: false, delay: 1 }), 'at open');
  check(found.focused.length === 1 && found.focused[0] === 'Start', `focused at open: ${found.focused.join(', ')}`);

  await page.focus('#HScroll1');
  await page.keyboard.press('End');
  await page.waitForFunction(() => document.getElementById('HScroll1').getAttribute('aria-valuenow') === '30000');
  checkTree(await readTree(page), expected({ afterRun: false, delay: 30000 }), 'after End');
  await page.keyboard.press('Home');

  await page.focus('#ComSinusovka');
  await page.keyboard.press('Enter');
  await runEnded(page);
  found = await readTree(page);
  checkTree(found, expected({ afterRun: true, delay: 1 }), 'after a run');
  check(found.focused.length === 1 && found.focused[0] === 'Start', `focused after a run: ${found.focused.join(', ')}`);
});
