#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The icons in app/icons have a transparent background and an opaque
motif: every PNG has an alpha channel, its outermost rows and columns are
fully transparent, the disc in the circle is opaque white, and a good part
of the square is opaque; from 32 pixels up the opaque part spans most of
the square's width and height; every XPM image has a transparent colour on its
edge and none at the disc's centre; the SVG paints no background.

    icons_are_transparent.py [ICON-DIR]   (default: app/icons)
"""

import os
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir)
SIZES = (16, 24, 32, 48, 64, 128, 256)
# A point inside the disc, below and left of its centre, away from the
# vector: in the 32 unit drawing the larger PNG icons, the SVG and the 32
# pixel XPM images are drawn from, and in the 16 and 24 pixel icons' own
# layouts.
DISC_POINT = {32: (7.4, 18.6), 24: (5.5, 13.5), 16: (3.3, 9.7)}
# At least this share of the square is mostly opaque (alpha 128 or more):
# the disc and ring alone are about 15%.
MIN_OPAQUE = 0.12
# From this size up the mostly opaque pixels span at least this share of
# the square's width and of its height, so that the icon holds its own
# beside others in an application grid.
FILLED_FROM = 32
MIN_SPAN = 0.8

failures = 0


def check(ok, what):
    global failures
    print(("PASS: " if ok else "FAIL: ") + what)
    if not ok:
        failures += 1


def read_png(path):
    """(width, height, colour type, rows of RGBA tuples) for 8-bit RGB or
    RGBA PNG files, any filter."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, ctype, _, _, interlace = header
    if depth != 8 or ctype not in (2, 6) or interlace:
        return width, height, ctype, None
    channels = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        prev = line
        px = [tuple(line[i:i + channels]) for i in range(0, stride, channels)]
        if channels == 3:
            px = [p + (255,) for p in px]
        rows.append(px)
    return width, height, ctype, rows


def edge(rows):
    n = len(rows)
    return ([rows[0][i] for i in range(n)] + [rows[n - 1][i] for i in range(n)]
            + [rows[i][0] for i in range(n)] + [rows[i][n - 1] for i in range(n)])


def check_png(icons, size):
    name = "hicolor/%dx%d/apps/ondaro.png" % (size, size)
    width, height, ctype, rows = read_png(os.path.join(icons, name))
    check(ctype == 6 and rows is not None, "%s has an alpha channel" % name)
    if rows is None:
        return
    check((width, height) == (size, size), "%s is %dx%d" % (name, size, size))
    opaque_edge = [p for p in edge(rows) if p[3] != 0]
    check(not opaque_edge, "%s is transparent all round its edge (%d pixels are not)"
          % (name, len(opaque_edge)))
    if size in DISC_POINT and size != 32:
        cx, cy = (int(v) for v in DISC_POINT[size])
    else:
        cx, cy = (int(v * size / 32.0) for v in DISC_POINT[32])
    check(rows[cy][cx] == (255, 255, 255, 255),
          "%s has an opaque white disc (pixel %d,%d is %s)" % (name, cx, cy, rows[cy][cx]))
    opaque = sum(1 for row in rows for p in row if p[3] >= 128) / float(size * size)
    check(opaque >= MIN_OPAQUE, "%s is %.0f%% mostly opaque, at least %.0f%%"
          % (name, 100 * opaque, 100 * MIN_OPAQUE))
    if size >= FILLED_FROM:
        cols = [i for row in rows for i, p in enumerate(row) if p[3] >= 128]
        lines = [j for j, row in enumerate(rows) if any(p[3] >= 128 for p in row)]
        wide = (max(cols) - min(cols) + 1) / float(size)
        high = (max(lines) - min(lines) + 1) / float(size)
        check(min(wide, high) >= MIN_SPAN,
              "%s spans %.0f%% of its width and %.0f%% of its height, at least %.0f%%"
              % (name, 100 * wide, 100 * high, 100 * MIN_SPAN))


def read_xpm(path):
    """The rows of an XPM image as lists of colour names ("None" for the
    transparent one)."""
    with open(path, encoding="ascii") as f:
        strings = [line.split('"')[1] for line in f if line.count('"') >= 2]
    width, height, ncolours, cpp = (int(v) for v in strings[0].split()[:4])
    colours = {}
    for colour_line in strings[1:1 + ncolours]:
        key, words = colour_line[:cpp], colour_line[cpp:].split()
        colours[key] = words[words.index("c") + 1]
    pixels = strings[1 + ncolours:1 + ncolours + height]
    return [[colours[row[i:i + cpp]] for i in range(0, width * cpp, cpp)] for row in pixels]


def check_xpm(icons, name):
    rows = read_xpm(os.path.join(icons, name))
    size = len(rows)
    shown = [c for c in edge(rows) if c.lower() != "none"]
    check(not shown, "%s is transparent all round its edge (%d pixels are not)" % (name, len(shown)))
    cx, cy = (int(v) for v in DISC_POINT[size])
    check(rows[cy][cx].upper() == "#FFFFFF",
          "%s has an opaque white disc (pixel %d,%d is %s)" % (name, cx, cy, rows[cy][cx]))


def check_svg(icons):
    name = "hicolor/scalable/apps/ondaro.svg"
    root = ET.parse(os.path.join(icons, name)).getroot()
    ns = "{http://www.w3.org/2000/svg}"
    backgrounds = [r for r in root.iter(ns + "rect")
                   if float(r.get("width", 0)) >= 30 or float(r.get("height", 0)) >= 30]
    check(not backgrounds, "%s paints no background square" % name)
    discs = [c for c in root.iter(ns + "circle") if c.get("fill", "").upper() == "#FFFFFF"]
    check(len(discs) == 1, "%s has its white disc" % name)


def main():
    icons = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "app", "icons")
    for size in SIZES:
        check_png(icons, size)
    for name in ("ondaro-16.xpm", "ondaro-32.xpm", "ondaro-32-mono.xpm"):
        check_xpm(icons, name)
    check_svg(icons)
    print("%d failed" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
