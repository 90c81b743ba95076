#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Draw Ondaro's application icon: the window icon's three XPM images, and
the desktop icons (PNG at 16 to 256 pixels and a scalable SVG) for the
hicolor icon theme.

The motif is the idea the program teaches: a point turning on a circle
generates a sine curve.  Each icon shows a white disc in a circle with a
radius vector at 40 degrees counter-clockwise from the rightward direction
and, to the right of it, one period of a sine wave that starts level with
the circle's centre.  Where there is room, a dotted level line runs from the
vector's point on the rim across to the wave at the same height.  Around
the motif the icons are transparent, so that they sit on light and dark
panels alike; the white disc keeps the black vector visible on a dark one.

The XPM images are drawn pixel by pixel for their two sizes: the circle by
a distance test, the vector and the sine wave by sampling (densely for the
two pixel pen, once per column for the one pixel pen of the 16 pixel icon).

The desktop icons all come from one drawing, the 32 pixel layout taken as
shapes on a 32 unit square: the SVG writes the shapes as they are, and each
PNG paints them scaled to its size, antialiased by each pixel's distance to
the shape's edge.  Only the Python standard library is used.

Run from anywhere:  python3 scripts/make_icons.py [--out DIR]
DIR defaults to app/icons; the XPM images go to DIR, the desktop icons to
DIR/hicolor/SIZExSIZE/apps/ondaro.png and DIR/hicolor/scalable/apps/ondaro.svg.
"""

import argparse
import math
import os
import struct
import zlib

ICON_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                        os.pardir, "app", "icons")

VECTOR_ANGLE = math.radians(40.0)

# Logical colours used while drawing; each icon maps them to real colours.
# BG is the transparent background.
BG, DISC, CIRCLE, VECTOR, WAVE, LEVEL = range(6)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[BG] * size for _ in range(size)]

    def set(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = colour

    def get(self, x, y):
        return self.px[y][x]

    def disc(self, cx, cy, r, colour):
        # The pixels whose centre lies inside the circle of radius r.
        for y in range(self.size):
            for x in range(self.size):
                if math.hypot(x + 0.5 - cx, y + 0.5 - cy) < r:
                    self.set(x, y, colour)

    def ring(self, cx, cy, r, width, colour):
        # A pixel belongs to the ring when its centre lies within width/2
        # of the ideal circle.
        for y in range(self.size):
            for x in range(self.size):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if abs(d - r) <= width / 2.0:
                    self.set(x, y, colour)

    def dab(self, x, y, width, colour):
        # Mark the pixel under (x, y); with width > 1 also every pixel whose
        # centre lies within width/2 of the point, giving a thicker pen.
        self.set(math.floor(x), math.floor(y), colour)
        if width > 1.0:
            reach = int(math.ceil(width))
            for py in range(math.floor(y) - reach, math.floor(y) + reach + 1):
                for px in range(math.floor(x) - reach,
                                math.floor(x) + reach + 1):
                    if math.hypot(px + 0.5 - x, py + 0.5 - y) <= width / 2.0:
                        self.set(px, py, colour)

    def segment(self, x0, y0, x1, y1, colour, width=1.0, steps=400):
        # Sample the segment densely and mark the pixels under each sample.
        for i in range(steps + 1):
            t = i / steps
            self.dab(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width, colour)

    def sine(self, x0, x1, cy, amp, colour, width=1.0, steps=2000):
        # One full period from x0 to x1, starting at the centre level and
        # rising first (screen y grows downwards).  Sampling is dense enough
        # that the curve stays connected where it is steepest.
        for i in range(steps + 1):
            t = i / steps
            x = x0 + (x1 - x0) * t
            y = cy - amp * math.sin(2.0 * math.pi * t)
            self.dab(x, y, width, colour)

    def sine_columns(self, col0, col1, cy, amp, period, colour):
        # A one pixel pen for the smallest icon: sample the wave once per
        # column at the column's centre, then close any vertical gap between
        # neighbouring columns, half of it in each, so the curve stays
        # connected without the blocky runs that denser sampling gives at
        # this size.  Column col0 is phase zero, at the centre level.
        rows = {}
        for col in range(col0, col1 + 1):
            phase = 2.0 * math.pi * (col - col0) / period
            rows[col] = math.floor(cy - amp * math.sin(phase))
            self.set(col, rows[col], colour)
        for col in range(col0, col1):
            a, b = rows[col], rows[col + 1]
            step = 1 if b > a else -1
            gap = list(range(a + step, b, step))
            half = (len(gap) + 1) // 2
            for row in gap[:half]:
                self.set(col, row, colour)
            for row in gap[half:]:
                self.set(col + 1, row, colour)

    def dotted(self, x0, x1, y, colour):
        # Every other pixel, leaving anything already drawn untouched.
        for x in range(x0, x1 + 1, 2):
            if self.get(x, y) == BG:
                self.set(x, y, colour)


# Layouts, in continuous coordinates where pixel (i, j) covers the square
# [i, i+1) x [j, j+1).
LAYOUTS = {
    # Even-sized circle centred on a pixel corner, drawn with a two pixel
    # pen, so every stroke is symmetric about its ideal path.
    32: dict(cx=10.0, cy=16.0, r=6.5, ring_w=2.0, pen_w=2.0,
             wave_x0=20.0, wave_x1=29.0, level_line=True),
    # Seven pixel circle centred on a pixel, one pixel pen.  There is no
    # room for a gap, so the wave, drawn column by column over one full
    # period in columns 8 to 14, starts right beside the circle's rightmost
    # point, which is where the turning point sits at angle zero.
    16: dict(cx=4.5, cy=7.5, r=3.0, ring_w=1.0, pen_w=1.0,
             wave_col0=8, wave_col1=14, wave_period=6, level_line=False),
}


def draw(size, layout=None):
    """Return a Canvas with the motif laid out for a 16 or 32 pixel icon."""
    L = dict(LAYOUTS[size], **(layout or {}))
    cx, cy, r = L["cx"], L["cy"], L["r"]
    c = Canvas(size)
    c.disc(cx, cy, r, DISC)
    c.ring(cx, cy, r, L["ring_w"], CIRCLE)

    # The vector stops at the inner edge of the ring so it never pokes out.
    reach = r - L["ring_w"] / 2.0
    tip_x = cx + reach * math.cos(VECTOR_ANGLE)
    tip_y = cy - reach * math.sin(VECTOR_ANGLE)
    rim_y = cy - r * math.sin(VECTOR_ANGLE)

    if L["level_line"]:
        # Dotted level line from the vector's point on the rim across to the
        # wave at the same height.
        rim_x = cx + r * math.cos(VECTOR_ANGLE)
        c.dotted(math.floor(rim_x) + 2, math.floor(L["wave_x0"]),
                 math.floor(rim_y), LEVEL)

    # The wave's height is the circle's radius: the curve is the height of
    # the turning point.
    if "wave_col0" in L:
        c.sine_columns(L["wave_col0"], L["wave_col1"], cy, r,
                       L["wave_period"], WAVE)
    else:
        c.sine(L["wave_x0"], L["wave_x1"], cy, r, WAVE, width=L["pen_w"])
    c.segment(cx, cy, tip_x, tip_y, VECTOR, width=L["pen_w"])
    return c


# Colours: the coloured icons use only the classic 16-colour VGA palette.
# NONE is XPM's transparent colour.
NONE, GREY, NAVY, RED, BLACK, WHITE = (
    "None", "#808080", "#000080", "#FF0000", "#000000", "#FFFFFF")

COLOUR_MAP = {BG: NONE, DISC: WHITE, CIRCLE: NAVY, VECTOR: BLACK,
              WAVE: RED, LEVEL: GREY}
# In black and white the dotted level line would run into the wave, so it
# is left out there.
MONO_MAP = {BG: NONE, DISC: WHITE, CIRCLE: BLACK, VECTOR: BLACK,
            WAVE: BLACK, LEVEL: NONE}


SPDX_COPYRIGHT = "SPDX-FileCopyrightText: 2026 The Ondaro developers"
SPDX_LICENCE = "SPDX-License-Identifier: GPL-3.0-or-later"


def write_xpm(path, name, canvas, colour_map):
    # One character per pixel; the same real colour always gets one key.
    colours = []
    for row in canvas.px:
        for logical in row:
            rgb = colour_map[logical]
            if rgb not in colours:
                colours.append(rgb)
    keys = ".#ox+@%&*=-;:,<>"
    if len(colours) > len(keys):
        raise ValueError("%s: %d colours, at most %d allowed"
                         % (path, len(colours), len(keys)))
    key_of = {rgb: keys[i] for i, rgb in enumerate(colours)}

    lines = ["/* XPM */",
             "/* %s */" % SPDX_COPYRIGHT,
             "/* %s */" % SPDX_LICENCE,
             "static const char *%s[] = {" % name,
             "/* columns rows colours chars-per-pixel */",
             '"%d %d %d 1",' % (canvas.size, canvas.size, len(colours))]
    for rgb in colours:
        lines.append('"%s c %s",' % (key_of[rgb], rgb))
    lines.append("/* pixels */")
    rows = ["".join(key_of[colour_map[p]] for p in row) for row in canvas.px]
    for i, row in enumerate(rows):
        sep = "," if i < len(rows) - 1 else ""
        lines.append('"%s"%s' % (row, sep))
    lines.append("};")
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


# --- the scalable drawing ---------------------------------------------------

# The desktop icons' sizes in pixels, beside the scalable one.
PNG_SIZES = (16, 24, 32, 48, 64, 128, 256)

# Units of the drawing: the 32 pixel icon's pixels.
UNITS = 32.0


class Drawing:
    """The 32 pixel layout as shapes, in units where pixel (i, j) of the 32
    pixel icon covers [i, i+1) x [j, j+1)."""

    def __init__(self):
        L = LAYOUTS[32]
        self.cx, self.cy, self.r = L["cx"], L["cy"], L["r"]
        self.ring_w, self.pen_w = L["ring_w"], L["pen_w"]
        self.wave_x0, self.wave_x1 = L["wave_x0"], L["wave_x1"]
        reach = self.r - self.ring_w / 2.0
        self.tip = (self.cx + reach * math.cos(VECTOR_ANGLE),
                    self.cy - reach * math.sin(VECTOR_ANGLE))
        rim_x = self.cx + self.r * math.cos(VECTOR_ANGLE)
        rim_y = self.cy - self.r * math.sin(VECTOR_ANGLE)
        # The level dots: unit squares on every other unit, in the row of
        # the rim point, from just right of the ring to the wave's start.
        self.dot_row = math.floor(rim_y)
        self.dots = list(range(math.floor(rim_x) + 2,
                               math.floor(self.wave_x0) + 1, 2))
        # One period of the wave as a polyline, fine enough that its
        # straight pieces never show.
        n = 240
        self.wave = [(self.wave_x0 + (self.wave_x1 - self.wave_x0) * i / n,
                      self.cy - self.r * math.sin(2.0 * math.pi * i / n))
                     for i in range(n + 1)]


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def box_distance(px, py, x0, y0, x1, y1):
    """Signed distance from a point to an axis-aligned box (negative inside)."""
    dx = max(x0 - px, px - x1)
    dy = max(y0 - py, py - y1)
    if dx <= 0 and dy <= 0:
        return max(dx, dy)
    return math.hypot(max(dx, 0.0), max(dy, 0.0))


def render_png_pixels(d, size):
    """The drawing painted at SIZE pixels: rows of (r, g, b, a) tuples, on
    a transparent background.

    Each shape is painted over what lies below with the coverage
    0.5 - (signed distance of the pixel's centre to the shape's edge, in
    pixels), clamped to 0..1: the usual distance-based antialiasing.  The
    painting is done with premultiplied alpha, then divided out."""
    scale = size / UNITS

    def rgb(colour):
        return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))

    white, grey, navy, red, black = (rgb(c) for c in
                                     (WHITE, GREY, NAVY, RED, BLACK))
    half_pen = d.pen_w / 2.0
    # Pieces of the wave by their horizontal extent, for a quick search.
    pieces = list(zip(d.wave, d.wave[1:]))
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            # The pixel's centre in units.
            x, y = (i + 0.5) / scale, (j + 0.5) / scale
            # Premultiplied red, green, blue and the alpha, all 0..255.
            colour, alpha = (0.0, 0.0, 0.0), 0.0
            shapes = []
            # The disc reaches the ring's middle; the ring covers its edge.
            shapes.append((math.hypot(x - d.cx, y - d.cy) - d.r, white))
            shapes.append((abs(math.hypot(x - d.cx, y - d.cy) - d.r)
                           - d.ring_w / 2.0, navy))
            for dot in d.dots:
                shapes.append((box_distance(x, y, dot, d.dot_row, dot + 1,
                                            d.dot_row + 1), grey))
            if d.wave_x0 - d.pen_w <= x <= d.wave_x1 + d.pen_w:
                near = min(segment_distance(x, y, ax, ay, bx, by)
                           for (ax, ay), (bx, by) in pieces
                           if min(ax, bx) - d.pen_w <= x <= max(ax, bx) + d.pen_w)
                shapes.append((near - half_pen, red))
            shapes.append((segment_distance(x, y, d.cx, d.cy, *d.tip)
                           - half_pen, black))
            for dist, paint in shapes:
                cover = max(0.0, min(1.0, 0.5 - dist * scale))
                if cover > 0.0:
                    colour = tuple(p * cover + c * (1.0 - cover)
                                   for c, p in zip(colour, paint))
                    alpha = 255.0 * cover + alpha * (1.0 - cover)
            a = int(round(alpha))
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(min(255, int(round(c * 255.0 / alpha)))
                                 for c in colour) + (a,))
        rows.append(row)
    return rows


def write_png(path, rows):
    """An 8-bit RGBA PNG, written with zlib alone; no time stamp, so the
    same drawing always gives the same file."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return (struct.pack(">I", len(data)) + body
                + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF))

    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def write_svg(path, d):
    """The drawing as SVG shapes on a 32 unit square."""
    def num(v):
        return ("%.3f" % v).rstrip("0").rstrip(".")

    wave = " ".join("%s,%s" % (num(x), num(y)) for x, y in d.wave)
    dots = "".join('  <rect x="%d" y="%d" width="1" height="1" fill="%s"/>\n'
                   % (dot, d.dot_row, GREY) for dot in d.dots)
    svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<!-- %(spdx_copyright)s -->\n'
           '<!-- %(spdx_licence)s -->\n'
           '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" '
           'viewBox="0 0 32 32">\n'
           '  <title>Ondaro</title>\n'
           '  <circle cx="%(cx)s" cy="%(cy)s" r="%(r)s" fill="%(white)s" '
           'stroke="%(navy)s" stroke-width="%(ring_w)s"/>\n'
           '%(dots)s'
           '  <polyline points="%(wave)s" fill="none" stroke="%(red)s" '
           'stroke-width="%(pen_w)s" stroke-linecap="round" '
           'stroke-linejoin="round"/>\n'
           '  <line x1="%(cx)s" y1="%(cy)s" x2="%(tx)s" y2="%(ty)s" '
           'stroke="%(black)s" stroke-width="%(pen_w)s" '
           'stroke-linecap="round"/>\n'
           '</svg>\n') % dict(
               spdx_copyright=SPDX_COPYRIGHT, spdx_licence=SPDX_LICENCE,
               grey=GREY, white=WHITE, navy=NAVY, red=RED, black=BLACK,
               cx=num(d.cx), cy=num(d.cy), r=num(d.r), ring_w=num(d.ring_w),
               pen_w=num(d.pen_w), tx=num(d.tip[0]), ty=num(d.tip[1]),
               dots=dots, wave=wave)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(svg)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=ICON_DIR,
                        help="folder to write to (default: app/icons)")
    out = parser.parse_args().out

    os.makedirs(out, exist_ok=True)
    big = draw(32)
    small = draw(16)
    write_xpm(os.path.join(out, "ondaro-32-mono.xpm"),
              "ondaro_32_mono", big, MONO_MAP)
    write_xpm(os.path.join(out, "ondaro-32.xpm"),
              "ondaro_32", big, COLOUR_MAP)
    write_xpm(os.path.join(out, "ondaro-16.xpm"),
              "ondaro_16", small, COLOUR_MAP)

    drawing = Drawing()
    for size in PNG_SIZES:
        folder = os.path.join(out, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, "ondaro.png"),
                  render_png_pixels(drawing, size))
    folder = os.path.join(out, "hicolor", "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    write_svg(os.path.join(folder, "ondaro.svg"), drawing)


if __name__ == "__main__":
    main()
