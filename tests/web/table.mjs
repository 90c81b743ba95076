// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's layout table in pixels, as ondaro_layout_table prints it
// (ONDARO_LAYOUT_TABLE names it), and what a run changes of it.
import { execFileSync } from 'node:child_process';

export const table = JSON.parse(execFileSync(process.env.ONDARO_LAYOUT_TABLE, { encoding: 'utf-8' }));

// The captions the run's end reveals.
const revealedByRun = ['nI', 'nY', 'nFiEuler', 'nFiVector', 'nOmega', 'nT'];

// A control's own Visible, before or after a run.
export function isVisible(entry, { afterRun }) {
  return entry.visible || (afterRun && revealedByRun.includes(entry.name));
}

// Whether it is on the screen: visible, and so is the frame it lies in.
export function isOnScreen(entry, { afterRun }) {
  return isVisible(entry, { afterRun })
    && (!entry.container || table.controls.find((x) => x.name === entry.container).visible);
}
