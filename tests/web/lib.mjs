// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the page's tests share: Debian's browsers started headless with no
// download, the page opened from file:// with the network off, and waits
// for states rather than for times.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

// ONDARO_CHROMIUM and ONDARO_FIREFOX name other binaries, by hand.
export const browsers = {
  chromium: { browser: 'chrome', executablePath: process.env.ONDARO_CHROMIUM || '/usr/bin/chromium' },
  firefox: { browser: 'firefox', executablePath: process.env.ONDARO_FIREFOX || '/usr/bin/firefox-esr' },
};

// Exit status of a test that cannot run here (CTest's SKIP_RETURN_CODE).
export const SKIPPED = 77;

export function pagePath(variable = 'ONDARO_PAGE') {
  const file = process.env[variable];
  if (!file || !fs.existsSync(file)) throw new Error(`no page at ${variable}=${file}`);
  return file;
}

export function pageUrl(query = '', variable = 'ONDARO_PAGE') {
  return pathToFileURL(pagePath(variable)).href + query;
}

// A browser, or null (with the reason printed) when it is not installed.
// `minimumFontSize`:
// the reader's setting of the least font size, CSS pixels; `textZoom`:
// Firefox's zoom of text alone, in per cent; `firefoxPrefs`: more of
// Firefox's preferences; `firefoxDisplay`: an X display to show Firefox
// on, not headless.
// How many times a browser is started before its failure to start fails the
// test.
const LaunchTries = 3;

export async function launch(name, { minimumFontSize = 0, textZoom = 0, firefoxPrefs = {}, firefoxDisplay = null } = {}) {
  const chosen = browsers[name];
  if (!fs.existsSync(chosen.executablePath)) {
    console.log(`SKIP: ${chosen.executablePath} is not installed`);
    return null;
  }
  const args = [];
  if (name === 'chromium') {
    // Chromium's sandbox needs user namespaces that root may not use.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    args.push('--disable-gpu', '--force-color-profile=srgb', '--hide-scrollbars',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding');
  }
  const profile = fs.mkdtempSync(path.join(process.env.TMPDIR || '/tmp', `ondaro-${name}-`));
  const prefs = { ...firefoxPrefs };
  if (minimumFontSize && name === 'chromium') {
    fs.mkdirSync(path.join(profile, 'Default'));
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify({
      webkit: { webprefs: { minimum_font_size: minimumFontSize, minimum_logical_font_size: minimumFontSize } } }));
  }
  if (minimumFontSize && name === 'firefox') prefs['font.minimum-size.x-western'] = minimumFontSize;
  // The system's text scale, taken as a zoom of text alone.
  if (textZoom && name === 'firefox') Object.assign(prefs, { 'ui.textScaleFactor': textZoom, 'browser.display.os-zoom-behavior': 2 });
  // A browser that fails to start (seen once with every core busy: Firefox
  // closed its connection while its session was being made) says nothing
  // about the page: it is started again, up to LaunchTries times in all.
  let browser;
  for (let tried = 1; ; tried++) {
    try {
      browser = await puppeteer.launch({
        ...chosen,
        ...(name === 'firefox' && firefoxDisplay
          ? { headless: false, env: { ...process.env, DISPLAY: firefoxDisplay } } : { headless: true }),
        args,
        userDataDir: profile,
        ...(name === 'firefox' ? { extraPrefsFirefox: prefs } : {}),
        protocolTimeout: 600000,
      });
      break;
    } catch (error) {
      if (tried >= LaunchTries) {
        fs.rmSync(profile, { recursive: true, force: true });
        throw error;
      }
      console.log(`${name} did not start (${String(error.message).split('\n')[0]}); starting it again`);
      // The locks a browser that died leaves in its profile.
      for (const lock of ['lock', '.parentlock', 'SingletonLock']) fs.rmSync(path.join(profile, lock), { force: true });
    }
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    // Firefox may still be writing into its profile as it ends (its telemetry
    // database): the removal is tried again on a folder not yet empty.
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  };
  return browser;
}

// Opens the page in a new tab at a device pixel ratio, with no network at
// all: any request that leaves the file is refused and recorded.
// `variable` names the environment variable that holds the page's path.
// `touch`: a phone's or tablet's screen, taking touches. `prepare` is given
// the new tab before the page loads.
export async function openPage(browser, { query = '', ratio = 1, width = 1000, height = 800, variable = 'ONDARO_PAGE',
  touch = false, prepare = null } = {}) {
  const page = await browser.newPage();
  // The tab in front: Firefox shows only the selected tab, and a page it
  // hides gets no animation frames and timers at most once a second.
  await page.bringToFront();
  if (prepare) await prepare(page);
  await page.setViewport({ width, height, deviceScaleFactor: ratio, ...(touch ? { hasTouch: true, isMobile: true } : {}) });
  const requests = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const url = request.url();
    if (url.startsWith('file:') || url.startsWith('data:') || url.startsWith('blob:')) {
      request.continue();
    } else {
      requests.push(url);
      request.abort();
    }
  });
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(pageUrl(query, variable), { waitUntil: 'load' });
  // Polled on a timer, which a hidden page still runs.
  await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: 60000, polling: 100 })
    .catch(() => { throw new Error('the page stayed hidden: its browser shows another tab'); });
  return { page, requests, errors };
}

// Waits until the window is shown and painted once.
export async function windowShown(page) {
  await page.waitForFunction(() => window.ondaroShownAt !== undefined, { timeout: 60000 });
}

// Runs the checks of one test in every browser that is installed; the test
// fails when any check fails in any of them, and is skipped when a browser
// is missing, once the others have passed.
// `options` are launch's.
export async function inBrowsers(names, body, options = {}) {
  // ONDARO_BROWSERS=chromium (or firefox) narrows a run down by hand.
  if (process.env.ONDARO_BROWSERS) names = names.filter((n) => process.env.ONDARO_BROWSERS.split(',').includes(n));
  let ran = 0;
  let failed = false;
  for (const name of names) {
    const browser = await launch(name, options);
    if (!browser) continue;
    ran++;
    try {
      await body(browser, name);
      console.log(`ok: ${name}`);
    } catch (e) {
      failed = true;
      console.log(`FAIL: ${name}: ${e.stack || e}`);
    } finally {
      await browser.close();
    }
  }
  if (failed) process.exit(1);
  process.exit(ran < names.length ? SKIPPED : 0);
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}
