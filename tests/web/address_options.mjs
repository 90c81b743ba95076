// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page reads its options from its address as the desktop reads its
// command line: ?steady-pace=TIME makes each count last TIME; an unknown
// key or a value it cannot read shows one message, in the address's terms,
// instead of the window, wherever it stands; of good values the last holds;
// no options is a steady 1us a count; ?pace=free is the busy count, really
// performed. The message is text whatever the address holds, shows a NUL,
// and cuts and wraps a long value. The title names the page's own address
// when a web server serves it, and the program's web site from a file.
import fs from 'node:fs';
import http from 'node:http';
import { check, inBrowsers, openPage, pagePath, windowShown } from './lib.mjs';
import { runEnded } from './run.mjs';

const advice = '(give a time from 1ns to 1ms, such as 1us, 500ns or 0.2ms)';
const time = (shown) => `ondaro: invalid time per count for steady-pace=: ${shown} ${advice}`;
const unknown = (shown) => `ondaro: unknown option ${shown} in the address (the page reads steady-pace=TIME, pace=free and fit=none)`;
const homepage = process.env.ONDARO_HOMEPAGE || 'https://ondaro.example.org';

// Each address and what the page shows: its window, or this message.
const WINDOW = null;
const table = [
  ['', WINDOW],
  ['?steady-pace=5us&steady-pace=2us', WINDOW],
  ['?&&pace=free&', WINDOW],
  ['?steady-pace=bogus', time("'bogus'")],
  ['?steady-pace=2ms', time("'2ms'")],
  ['?steady-pace=0.5ns', time("'0.5ns'")],
  ['?steady-pace=-5us', time("'-5us'")],
  ['?steady-pace=', time("''")],
  ['?steady-pace=bad&steady-pace=5us', time("'bad'")],
  ['?steady-pace=5us&steady-pace=bad', time("'bad'")],
  ['?pace=slow', "ondaro: invalid pace for pace=: 'slow' (give pace=free, or steady-pace=TIME for a steady one)"],
  ['?fit=none&pace=free', WINDOW],
  ['?fit=whole', "ondaro: invalid fit for fit=: 'whole' (give fit=none for one CSS pixel a pixel, or leave it out)"],
  ['?steady_pace=5us', unknown("'steady_pace='")],
  ['?foo=bar', unknown("'foo='")],
  ['?PACE=free', unknown("'PACE='")],
  ['?steady-pace=5us&lang', unknown("'lang='")],
  ['?steady-pace=%00', time("'\\0'")],
  ['?steady-pace=5us%00x%0A', time("'5us\\0x\\n'")],
  ['?steady-pace=%3Cimg%20src%3Dx%20onerror%3D%22window.pwned%3D1%22%3E',
    time("'<img src=x onerror=\"window.pwned=1\">'")],
  ['?%3Cscript%3Ewindow.pwned%3D1%3C%2Fscript%3E=1', unknown("'<script>window.pwned=1</script>='")],
  [`?steady-pace=${'7'.repeat(100000)}`, time(`'${'7'.repeat(40)}...' of 100000 characters`)],
];

// Sets the delay count with the keyboard: Home, then PageDown steps of 10.
async function delay(page, pageDowns) {
  await page.focus('#HScroll1');
  await page.keyboard.press('Home');
  for (let i = 0; i < pageDowns; i++) await page.keyboard.press('PageDown');
  const want = String(1 + 10 * pageDowns);
  await page.waitForFunction((v) => document.getElementById('nSpomaleni').value === v, { timeout: 10000 }, want);
}

// How long a run lasts, from its handler's start to its end, in ms.
async function runLength(page) {
  await page.evaluate(() => {
    const hold = ondaroPage.holdInput;
    window.runTimes = [];
    ondaroPage.holdInput = function (h) { window.runTimes.push(performance.now()); return hold.apply(this, arguments); };
  });
  await page.click('#ComSinusovka');
  await runEnded(page);
  return page.evaluate(() => window.runTimes[window.runTimes.length - 1] - window.runTimes[0]);
}

// The page served as a web server would, at /maths/ondaro.html.
const server = http.createServer((request, response) => {
  if (new URL(request.url, 'http://here').pathname !== '/maths/ondaro.html') {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(fs.readFileSync(pagePath()));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const served = `http://127.0.0.1:${server.address().port}/maths/ondaro.html`;

await inBrowsers(['chromium', 'firefox'], async (browser) => {
  const wrong = [];
  for (const [query, message] of table) {
    // As narrow as a phone: a message must wrap to fit.
    const { page, errors } = await openPage(browser, { query, width: 320, height: 640 });
    await page.waitForFunction(() => document.getElementById('status').className === 'failed'
      || window.ondaroShownAt !== undefined, { timeout: 60000 }).catch(() => {});
    const s = await page.evaluate(() => {
      const status = document.getElementById('status');
      return {
        text: status.textContent,
        failed: status.className === 'failed',
        elements: status.children.length,
        shown: !document.getElementById('window').hidden,
        pwned: window.pwned !== undefined,
        wide: document.documentElement.scrollWidth - window.innerWidth,
      };
    });
    const name = query.length > 70 ? `${query.slice(0, 60)}... (${query.length} characters)` : query || 'no options';
    if (message === WINDOW) {
      if (s.failed || !s.shown) wrong.push(`${name}: "${s.text}", the window ${s.shown ? 'shown' : 'hidden'}`);
    } else {
      if (s.text !== message || s.shown)
        wrong.push(`${name}: "${s.text.slice(0, 200)}", the window ${s.shown ? 'shown' : 'hidden'}; wanted "${message.slice(0, 200)}"`);
      if (s.elements !== 0 || s.pwned) wrong.push(`${name}: the address made ${s.elements} elements, pwned ${s.pwned}`);
      // The message wraps inside the viewport: no scrolling sideways.
      if (s.wide > 0) wrong.push(`${name}: the page is ${s.wide} px wider than its viewport`);
    }
    if (errors.length) wrong.push(`${name}: errors ${errors.join('; ')}`);
    await page.close();
  }
  check(wrong.length === 0, `${wrong.length} addresses read wrongly:\n  ${wrong.join('\n  ')}`);

  // The title: the program's web site from a file, the page's own address
  // when served, whatever its options.
  {
    const { page } = await openPage(browser);
    await windowShown(page);
    const title = await page.evaluate(() => document.getElementById('title').textContent);
    check(title === `Ondaro - ${homepage}`, `from a file the title reads "${title}"`);
    await page.close();
  }
  {
    const page = await browser.newPage();
    await page.goto(`${served}?steady-pace=5us#here`, { waitUntil: 'load' });
    await windowShown(page);
    const title = await page.evaluate(() => document.getElementById('title').textContent);
    check(title === `Ondaro - ${served}`, `served from ${served}, the title reads "${title}"`);
    await page.close();
  }

  // The first pass alone lasts 4001 x delay x TIME at a steady pace; the
  // last of two times is the one taken.
  const cases = [
    { query: '?steady-pace=5us', pageDowns: 5, atLeast: 4001 * 51 * 5e-3 },
    { query: '?steady-pace=1ns&steady-pace=5us', pageDowns: 5, atLeast: 4001 * 51 * 5e-3 },
    { query: '', pageDowns: 30, atLeast: 4001 * 301 * 1e-3 },
    { query: '?steady-pace', pageDowns: 30, atLeast: 4001 * 301 * 1e-3 },
  ];
  const free = {};
  for (const c of cases) {
    const { page } = await openPage(browser, { query: c.query });
    await windowShown(page);
    await delay(page, c.pageDowns);
    const ms = await runLength(page);
    console.log(`${c.query || 'no options'} at delay ${1 + 10 * c.pageDowns}: ${ms.toFixed(0)} ms`);
    check(ms >= c.atLeast, `${c.query || 'no options'}: a run of ${ms.toFixed(0)} ms, under ${c.atLeast.toFixed(0)} ms`);
    await page.close();
  }
  // The free pace, also after a steady one: much faster than the steady
  // one, and its 4001 x 30000 subtractions take time, at least a cycle each
  // at 4 GHz.
  {
    const { page } = await openPage(browser, { query: '?steady-pace=1ms&pace=free' });
    await windowShown(page);
    await delay(page, 30);
    free.at301 = await runLength(page);
    await page.focus('#HScroll1');
    await page.keyboard.press('Home');
    await page.waitForFunction(() => document.getElementById('nSpomaleni').value === '1', { timeout: 10000 });
    free.at1 = await runLength(page);
    await page.focus('#HScroll1');
    await page.keyboard.press('End');
    await page.waitForFunction(() => document.getElementById('nSpomaleni').value === '30000', { timeout: 10000 });
    free.at30000 = await runLength(page);
    console.log(`?pace=free: ${free.at1.toFixed(0)} ms at 1, ${free.at301.toFixed(0)} ms at 301, `
      + `${free.at30000.toFixed(0)} ms at 30000`);
    check(free.at301 < 4001 * 301 * 1e-3, `?pace=free at 301 took ${free.at301.toFixed(0)} ms: it is not the busy count`);
    check(free.at30000 - free.at1 >= 4001 * 30000 / 4e6,
      `?pace=free: 30000 counts a step cost only ${(free.at30000 - free.at1).toFixed(0)} ms more than 1`);
    await page.close();
  }
}).finally(() => server.close());
