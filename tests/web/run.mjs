// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Waiting for runs of Start in the page.

// Until the run that the last action started has ended: no handler runs
// and no input the page held waits.
export async function runEnded(page, timeout = 300000) {
  await page.waitForFunction(() => !document.body.classList.contains('running'), { timeout, polling: 50 });
}

// Polled on a timer, not on the browser's frames: a page that draws none
// for a while (a loaded machine, a hidden page) is still looked at.
export async function runStarted(page, timeout = 60000) {
  await page.waitForFunction(() => document.body.classList.contains('running'), { timeout, polling: 50 });
}
