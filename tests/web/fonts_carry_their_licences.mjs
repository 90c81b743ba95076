// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The fonts the page embeds are subsets, modified fonts: each keeps its
// copyright notice and licence records, names itself with none of the
// names its licence keeps from a modified font, by a name no other
// embedded face has; and the page carries, in a comment of its style, the
// full licence texts Debian installs with the package each came from.
import fs from 'node:fs';
import { nameRecords } from './font_names.mjs';
import { check, pagePath } from './lib.mjs';

// Who holds a font's copyright, as its notice (name ID 0) says, and the
// licence texts that come with its Debian package.
const PACKAGES = [
  { holder: 'Red Hat', package: 'fonts-liberation',
    licences: ['/usr/share/doc/fonts-liberation/copyright', '/usr/share/common-licenses/GPL-2'] },
  { holder: 'Bitstream', package: 'fonts-dejavu-core', licences: ['/usr/share/doc/fonts-dejavu-core/copyright'] },
];
// The name records that name the font, and the words they may not hold.
const FONT_NAME_IDS = [1, 3, 4, 6, 16, 18, 21];
const RESERVED = /liberation|bitstream|vera/i;

const page = fs.readFileSync(pagePath(), 'utf8');
const styles = [...page.matchAll(/<style>([\s\S]*?)<\/style>/g)].map((m) => m[1]);
const comments = styles.flatMap((css) => [...css.matchAll(/\/\*([\s\S]*?)\*\//g)].map((m) => m[1]));
const faces = styles.flatMap((css) => [...css.matchAll(/@font-face\s*\{[^}]*?font-family:\s*"([^"]+)";[^}]*?font-weight:\s*(\d+);[^}]*?src:\s*url\(([^)]*)\)/g)])
  .map((m) => ({ face: `"${m[1]}" ${m[2]}`, names: nameRecords(m[3]) }));
check(faces.length > 0, 'the page embeds no font');

const faults = [];
const needed = new Set();
const postScriptNames = new Map();
for (const { face, names } of faces) {
  if (!names) { faults.push(`${face}: no WOFF2 font with a name table`); continue; }
  for (const id of [0, 13, 14]) if (!names.get(id)) faults.push(`${face}: no name record ${id}`);
  for (const id of FONT_NAME_IDS) {
    if (RESERVED.test(names.get(id) || '')) faults.push(`${face}: name record ${id} is '${names.get(id)}'`);
  }
  const ps = names.get(6);
  if (postScriptNames.has(ps)) faults.push(`${face}: named ${ps}, as ${postScriptNames.get(ps)} is`);
  postScriptNames.set(ps, face);
  const from = PACKAGES.find((p) => (names.get(0) || '').includes(p.holder));
  if (!from) faults.push(`${face}: its copyright notice names no known font package: '${names.get(0)}'`);
  else needed.add(from);
}
for (const { package: name, licences } of needed) {
  for (const file of licences) {
    const text = fs.readFileSync(file, 'utf8').trimEnd();
    if (!comments.some((c) => c.includes(text))) faults.push(`the page lacks ${file}, the licence of the fonts of ${name}`);
  }
}
check(faults.length === 0, `${faults.length} faults:\n  ${faults.join('\n  ')}`);
console.log(`${faces.length} embedded faces (${[...postScriptNames.keys()].join(', ')}), `
  + `each with its notices, with the licences of ${[...needed].map((p) => p.package).join(' and ')}`);
