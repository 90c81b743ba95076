// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader reads: the browser's accessibility tree, the one it
// hands the platform's accessibility interface. Each control on the screen
// is there with its role, name and value, and no other (a hidden control)
// is; the picture is an image, read after the scroll bar, described as
// blank, being drawn and finished; a run's start and end are announced and
// the window is busy meanwhile; the scroll bar's value follows the keys; a
// run's end brings the captions it reveals. Chromium only: Firefox gives
// its tree to no driver that puppeteer speaks.
import { check, inBrowsers, openPage, windowShown } from './lib.mjs';
import { runEnded, runStarted } from './run.mjs';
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
  const [title, close, ...rest] = nodes;
  // The picture comes where Tab would reach it, after the scroll bar.
  const at = rest.findIndex((n) => n.role === 'image');
  const picture = rest[at];
  check(picture && at > 0 && rest[at - 1].role === 'scrollbar',
    `the picture is ${picture ? `read after ${rest[at - 1] && rest[at - 1].role}` : 'not in the tree'}`);
  // The last announcement, in its live region after the window.
  const announced = await page.evaluate(() => document.getElementById('announcement').textContent);
  const controls = rest.filter((n) => n !== picture && !(announced && n.role === 'StaticText' && n.name === announced));
  check(title && title.role === 'StaticText' && title.name.startsWith('Ondaro'),
    `the tree begins with ${title && title.role} ${title && title.name}, not the caption`);
  check(close && close.role === 'button' && close.name === 'Close', 'the title bar has no Close button');
  return { nodes: controls, focused, picture };
}

// The tree once it holds as many controls as `want`: Chromium brings its
// tree up to date a while after the page changed, later on a busy machine.
// Read again for up to 10 s; the last reading is returned either way.
async function settledTree(page, want) {
  const until = Date.now() + 10000;
  let found = await readTree(page);
  while (found.nodes.length !== want.length && Date.now() < until) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    found = await readTree(page);
  }
  return found;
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
  check(/picture/i.test(found.picture.name) && /Nothing is drawn yet/.test(found.picture.description),
    `at open the picture is ${found.picture.name}: ${found.picture.description}`);
  check(found.focused.length === 1 && found.focused[0] === 'Start', `focused at open: ${found.focused.join(', ')}`);

  await page.focus('#HScroll1');
  await page.keyboard.press('End');
  await page.waitForFunction(() => document.getElementById('HScroll1').getAttribute('aria-valuenow') === '30000');
  checkTree(await readTree(page), expected({ afterRun: false, delay: 30000 }), 'after End');
  await page.keyboard.press('Home');

  await page.focus('#ComSinusovka');
  await page.keyboard.press('Enter');
  await runEnded(page);
  found = await settledTree(page, expected({ afterRun: true, delay: 1 }));
  checkTree(found, expected({ afterRun: true, delay: 1 }), 'after a run');
  check(/Three pictures of one angle/.test(found.picture.description), `after a run: ${found.picture.description}`);

  // During a run, on a page whose runs last: the picture is being drawn, the
  // start was announced and the window is busy; then the end is announced.
  // (4001 steps of 30000 counts of 50 ns: a run of 6 s and more.)
  const { page: paced } = await openPage(browser, { query: '?steady-pace=50ns' });
  await windowShown(paced);
  const said = () => paced.evaluate(() => ({
    announced: document.getElementById('announcement').textContent,
    live: document.getElementById('announcement').getAttribute('role'),
    busy: document.getElementById('window').getAttribute('aria-busy'),
  }));
  await paced.focus('#HScroll1');
  await paced.keyboard.press('End');
  await paced.focus('#ComSinusovka');
  await paced.keyboard.press('Enter');
  await runStarted(paced);
  await paced.waitForFunction(() => document.getElementById('announcement').textContent !== '', { timeout: 20000 });
  const during = await said();
  const drawing = await readTree(paced);
  check(during.live === 'status' && /^Drawing the picture/.test(during.announced) && during.busy === 'true',
    `during a run: ${JSON.stringify(during)}`);
  check(/^Being drawn/.test(drawing.picture.description), `during a run the picture is ${drawing.picture.description}`);
  await runEnded(paced);
  await paced.waitForFunction(() => document.getElementById('announcement').textContent.startsWith('The picture is finished'),
    { timeout: 20000 }).catch(() => {});
  const after = await said();
  check(/^The picture is finished/.test(after.announced) && after.busy === null, `after the run: ${JSON.stringify(after)}`);
  check(found.focused.length === 1 && found.focused[0] === 'Start', `focused after a run: ${found.focused.join(', ')}`);
});
