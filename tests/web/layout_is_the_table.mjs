// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's window is the layout table: each control an element with its
// name as id, its place and size in pixels of 15 twips, its text, font,
// background and visibility, the picture's canvas under them at the device
// pixel ratio, nFi in front of nVector, Start focused and the tab order the
// table's, before and after a run.
import { check, inBrowsers, openPage, windowShown } from './lib.mjs';
import { runEnded } from './run.mjs';
import { isOnScreen, isVisible, table } from './table.mjs';

// The families the desktop shows each font name with; the default font is
// 8.25 points of the sans face.
const families = { 'MS Sans Serif': 'Liberation Sans', 'Times New Roman': 'Liberation Serif', Symbol: 'Liberation Serif' };
const elementKinds = { button: 'BUTTON', hscroll: 'DIV', frame: 'DIV', label: 'DIV', option: 'LABEL' };

// Where the run's end puts the two hidden "r" labels.
const movedByRun = { labPolomer: { left: 320, top: 156 }, labPolomerE: { left: 147, top: 156 } };
// What Load writes: the delay count.
const textAfterLoad = { nSpomaleni: '1' };

function rgb(color) {
  return `rgb(${(color >> 16) & 0xff}, ${(color >> 8) & 0xff}, ${color & 0xff})`;
}

async function pageControls(page) {
  return page.evaluate((names) => {
    const client = document.getElementById('frmOndaro');
    const box = client.getBoundingClientRect();
    const canvas = client.querySelector('canvas');
    const canvasBox = canvas.getBoundingClientRect();
    // The window's elements are laid out at ondaroPage.unit CSS pixels a
    // window pixel, and the window scaled down by as much.
    const unit = ondaroPage.unit;
    const result = {
      unit,
      client: { width: box.width, height: box.height, clientWidth: client.clientWidth, clientHeight: client.clientHeight },
      canvas: { left: canvasBox.left - box.left, top: canvasBox.top - box.top, width: canvasBox.width,
        height: canvasBox.height, deviceWidth: canvas.width, deviceHeight: canvas.height,
        behind: Number(getComputedStyle(canvas).zIndex) },
      ratio: window.devicePixelRatio,
      focused: document.activeElement && document.activeElement.id,
      controls: {},
    };
    for (const name of names) {
      const el = document.getElementById(name);
      if (!el) continue;
      const parent = el.parentElement;
      // Places are read from the style the face set: a hidden element has no box.
      const style = getComputedStyle(el);
      const input = el.matches('input') ? el : null;
      result.controls[name] = {
        tag: el.tagName,
        parent: parent.id,
        left: parseFloat(el.style.left) / unit, top: parseFloat(el.style.top) / unit,
        width: parseFloat(el.style.width) / unit, height: parseFloat(el.style.height) / unit,
        hidden: el.hidden,
        displayed: el.getClientRects().length > 0,
        box: (() => { const r = el.getBoundingClientRect(); const p = parent.getBoundingClientRect();
          return { left: r.left - p.left, top: r.top - p.top, width: r.width, height: r.height }; })(),
        text: input ? input.value : (el.matches('.frame') ? el.querySelector('.legend').textContent : el.textContent),
        fontFamily: style.fontFamily, fontSize: `${parseFloat(style.fontSize) / unit}px`, fontWeight: style.fontWeight,
        background: style.backgroundColor,
        zIndex: Number(style.zIndex),
        role: el.getAttribute('role'),
        label: el.getAttribute('aria-label'),
        valueNow: el.getAttribute('aria-valuenow'), valueMin: el.getAttribute('aria-valuemin'),
        valueMax: el.getAttribute('aria-valuemax'),
        focusable: el.tabIndex >= 0 && !el.matches('div:not([tabindex])'),
      };
    }
    return result;
  }, table.controls.map((c) => c.name));
}

function checkLayout(found, { afterRun }) {
  check(found.client.width === table.width && found.client.height === table.height,
    `client area ${found.client.width} x ${found.client.height}, not ${table.width} x ${table.height}`);
  const c = found.canvas;
  check(c.left === 0 && c.top === 0, `canvas at (${c.left}, ${c.top})`);
  check(c.deviceWidth === Math.ceil(table.width * found.ratio) && c.deviceHeight === Math.ceil(table.height * found.ratio),
    `canvas of ${c.deviceWidth} x ${c.deviceHeight} device pixels at ratio ${found.ratio}`);
  // One pixel of the picture on each device pixel: crisp.
  check(Math.abs(c.width * found.ratio - c.deviceWidth) < 0.01 && Math.abs(c.height * found.ratio - c.deviceHeight) < 0.01,
    `canvas of ${c.deviceWidth} device pixels shown ${c.width} CSS pixels wide at ratio ${found.ratio}`);
  for (const entry of table.controls) {
    const e = found.controls[entry.name];
    const where = `${entry.name}${afterRun ? ' after a run' : ''}`;
    check(e, `no element with id ${entry.name}`);
    const place = (afterRun && movedByRun[entry.name]) || entry;
    check(e.left === place.left && e.top === place.top && e.width === entry.width && e.height === entry.height,
      `${where} at ${e.left}, ${e.top}, ${e.width} x ${e.height}, not ${place.left}, ${place.top}, ${entry.width} x ${entry.height}`);
    check(e.parent === (entry.container || table.name), `${where} lies in ${e.parent}`);
    check(e.hidden === !isVisible(entry, { afterRun }), `${where} ${e.hidden ? 'hidden' : 'shown'}`);
    check(e.displayed === isOnScreen(entry, { afterRun }), `${where} ${e.displayed ? 'is' : 'is not'} on the screen`);
    if (e.displayed) {
      const b = e.box;
      check(Math.abs(b.left - place.left) < 0.01 && Math.abs(b.top - place.top) < 0.01
        && Math.abs(b.width - entry.width) < 0.01 && Math.abs(b.height - entry.height) < 0.01,
        `${where} shows at ${b.left}, ${b.top}, ${b.width} x ${b.height}`);
    }
    const text = textAfterLoad[entry.name] ?? entry.text;
    check(e.text === text, `${where} reads ${JSON.stringify(e.text)}, not ${JSON.stringify(text)}`);
    const family = families[entry.font || 'MS Sans Serif'];
    const size = `${Math.round((entry.font ? entry.points : 8.25) * 96 / 72)}px`;
    check(e.fontFamily.replace(/"/g, '').startsWith(family) && e.fontSize === size
      && Number(e.fontWeight) === (entry.font ? entry.weight : 400),
      `${where} in ${e.fontFamily} ${e.fontSize} ${e.fontWeight}`);
    if (entry.back !== null)
      check(e.background === rgb(entry.back), `${where} on ${e.background}, not ${rgb(entry.back)}`);
    check(e.zIndex > c.behind, `${where} is not in front of the picture`);
    const kind = entry.kind === 'textbox' ? (entry.caption ? 'DIV' : 'INPUT') : elementKinds[entry.kind];
    check(e.tag === kind, `${where} is a ${e.tag}, not a ${kind}`);
    if (entry.kind === 'textbox' && entry.caption) check(!e.focusable, `${where} takes the focus`);
    if (entry.kind === 'hscroll') {
      check(e.role === 'scrollbar' && e.label && e.valueMin === '1' && e.valueMax === '30000' && e.valueNow === '1',
        `${where}: role ${e.role}, name ${e.label}, value ${e.valueNow} of ${e.valueMin} to ${e.valueMax}`);
    }
  }
  check(found.controls.nFi.zIndex > found.controls.nVector.zIndex, 'nFi stands behind nVector');
}

// The shown controls that take the focus, by rising tab index.
const tabOrder = table.controls
  .filter((c) => c.visible && !c.container && ['button', 'hscroll'].includes(c.kind))
  .sort((a, b) => a.tabIndex - b.tabIndex)
  .map((c) => c.name);

await inBrowsers(['chromium', 'firefox'], async (browser) => {
  for (const ratio of [1, 1.5, 2]) {
    const { page } = await openPage(browser, { ratio, query: '?pace=free&fit=none' });
    await windowShown(page);
    const before = await pageControls(page);
    check(before.focused === 'ComSinusovka', `${before.focused} has the focus at open`);
    checkLayout(before, { afterRun: false });
    // What shows at nFi's middle is nFi itself, in front of nVector's gap
    // (captions take no pointer: they are made to for the probe).
    const front = await page.evaluate(() => {
      const probe = document.createElement('style');
      probe.textContent = '.client > * { pointer-events: auto !important; }';
      document.head.appendChild(probe);
      const r = document.getElementById('nFi').getBoundingClientRect();
      const id = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2).id;
      probe.remove();
      return id;
    });
    check(front === 'nFi', `${front} shows where nFi is`);
    const order = ['ComSinusovka'];
    for (let i = 1; i < tabOrder.length; i++) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    check(order.join() === tabOrder.join(), `Tab goes ${order.join(' ')}, not ${tabOrder.join(' ')}`);
    await page.click('#ComSinusovka');
    await runEnded(page);
    checkLayout(await pageControls(page), { afterRun: true });
    await page.close();
  }
});
