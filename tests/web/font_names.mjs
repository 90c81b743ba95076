// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The name records of a WOFF2 font embedded in the page as a data URL,
// read without a browser: the font's tables are one Brotli stream after
// its table directory, each in turn, as long as its transformed form where
// it has one.
import zlib from 'node:zlib';

// The tags a table's index in the format's list of known tags stands for,
// as far as the name table and the tables stored transformed.
const KNOWN_TAGS = ['cmap', 'head', 'hhea', 'hmtx', 'maxp', 'name', 'OS/2', 'post', 'cvt ', 'fpgm', 'glyf', 'loca'];
const HEADER_SIZE = 48;

function table(woff2, wanted) {
  let at = HEADER_SIZE;
  const base128 = () => {
    let value = 0;
    for (let i = 0; i < 5; i++) {
      const byte = woff2[at++];
      value = value * 128 + (byte & 0x7f);
      if (!(byte & 0x80)) return value;
    }
    throw new Error('a bad length in the WOFF2 table directory');
  };
  const tables = [];
  for (let i = woff2.readUInt16BE(12); i > 0; i--) {
    const flags = woff2[at++];
    let tag = KNOWN_TAGS[flags & 0x3f] || `#${flags & 0x3f}`;
    if ((flags & 0x3f) === 0x3f) { tag = woff2.toString('latin1', at, at + 4); at += 4; }
    const version = flags >> 6;
    const length = base128();
    const transformed = (tag === 'glyf' || tag === 'loca') ? version === 0 : version !== 0;
    tables.push({ tag, length: transformed ? base128() : length });
  }
  const stream = zlib.brotliDecompressSync(woff2.subarray(at, at + woff2.readUInt32BE(20)));
  let offset = 0;
  for (const t of tables) {
    if (t.tag === wanted) return stream.subarray(offset, offset + t.length);
    offset += t.length;
  }
  return null;
}

// The font's Windows (Unicode) name records, name ID to text, or null
// when `src` holds no WOFF2 font.
export function nameRecords(src) {
  const match = /base64,([A-Za-z0-9+/=]+)/.exec(src);
  if (!match) return null;
  const woff2 = Buffer.from(match[1], 'base64');
  if (woff2.toString('latin1', 0, 4) !== 'wOF2') return null;
  const name = table(woff2, 'name');
  if (!name) return null;
  const records = new Map();
  const strings = name.readUInt16BE(4);
  for (let r = 0; r < name.readUInt16BE(2); r++) {
    const record = 6 + 12 * r;
    if (name.readUInt16BE(record) !== 3) continue;
    const start = strings + name.readUInt16BE(record + 10);
    records.set(name.readUInt16BE(record + 6),
      Buffer.from(name.subarray(start, start + name.readUInt16BE(record + 8))).swap16().toString('utf16le'));
  }
  return records;
}

// The PostScript name (name ID 6) of a WOFF2 font in a data URL.
export function postScriptName(src) {
  const records = nameRecords(src);
  return (records && records.get(6)) || null;
}
