#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Draw Ondaro's application icon: the window icon's three XPM images, and
the desktop icons (PNG at 16 to 256 pixels and a scalable SVG) for the
hicolor icon theme.

The motif is the idea the program teaches: a point turning on a circle
generates a sine curve.  Each icon shows a white disc in a circle and, to
the right of it, one period of a sine wave that starts level with the
circle's centre.  From 32 pixels up a radius vector at 40 degrees
counter-clockwise from the rightward direction turns in the circle, a
dotted level line runs from the vector's point on the rim across to the
wave at the same height, and the motif lies on a light grey tile with
rounded corners that fills the square but for a margin of one sixteenth of
its side: the motif alone is twice as wide as it is high and would look
small beside other applications' icons.  Around the tile, and around the
motif in the small icons, the icons are transparent, so that they sit on
light and dark panels alike; the white disc keeps the circle visible on a
dark one.

The 16 and 24 pixel icons show the circle and the wave alone, each laid out
for its size with the strokes on whole pixels, so that they stay two shapes
and not one blur.  They and the XPM images are drawn pixel by pixel: the
circle by a distance test, the vector by sampling; the 24 pixel wave is
then painted over as an antialiased shape.

The larger desktop icons all come from one drawing, the 32 pixel layout
taken as shapes on a 32 unit square: the SVG writes the shapes as they are,
and each PNG paints them scaled to its size, antialiased by each pixel's
distance to the shape's edge.  Only the Python standard library is used.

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
BG, TILE, DISC, CIRCLE, VECTOR, WAVE, LEVEL = range(7)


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

    def dotted(self, x0, x1, y, colour):
        # Every other pixel, leaving the motif already drawn untouched.
        for x in range(x0, x1 + 1, 2):
            if self.get(x, y) in (BG, TILE):
                self.set(x, y, colour)


# Layouts, in continuous coordinates where pixel (i, j) covers the square
# [i, i+1) x [j, j+1).
LAYOUTS = {
    # The full motif on a light grey tile that fills the square but for a
    # margin of a sixteenth of its side, two pixels here: the tile gives the icon a square's weight in an
    # application grid, and a ground on which every stroke shows on light
    # and dark panels alike.  The circle is centred on a pixel corner with
    # a whole radius and a two pixel ring and pen, so the ring's and the
    # wave's outermost edges fall on pixel edges.
    32: dict(cx=10.0, cy=16.0, r=6.0, ring_w=2.0, pen_w=2.0,
             wave_x0=19.0, wave_x1=28.0, level_line=True, vector=True,
             tile=(2, 2, 30, 30), tile_r=4.0),
    # The small icons show the circle and the wave alone, without the
    # tile, the vector and the level line, which would blur the two shapes
    # into one at these sizes.  The ring is drawn on whole pixels, and the
    # wave starts just right of the ring, where the turning point sits at
    # angle zero.  At 24 pixels the wave is antialiased, two pixels wide,
    # with its crests on whole pixels.
    24: dict(cx=7.0, cy=12.0, r=5.0, ring_w=2.0, pen_w=2.0,
             wave_x0=14.0, wave_x1=22.0, wave_antialiased=True,
             level_line=False, vector=False),
    # At 16 pixels a sampled wave of seven columns comes out as a staircase,
    # so the period is placed by hand, one pixel wide: the top and bottom
    # row of each column, rising from the centre row to a crest, falling
    # steeply through the centre to a trough and rising back.
    16: dict(cx=4.5, cy=8.5, r=3.0, ring_w=1.0, pen_w=1.0,
             wave_pixels={8: (7, 8), 9: (6, 6), 10: (5, 5), 11: (6, 10),
                          12: (11, 11), 13: (10, 10), 14: (8, 9)},
             level_line=False, vector=False),
}


def rounded_box_distance(px, py, box, radius):
    """Signed distance from a point to a box with rounded corners
    (negative inside); box is (x0, y0, x1, y1)."""
    x0, y0, x1, y1 = box
    hx, hy = (x1 - x0) / 2.0 - radius, (y1 - y0) / 2.0 - radius
    qx = abs(px - (x0 + x1) / 2.0) - hx
    qy = abs(py - (y0 + y1) / 2.0) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def draw(size, layout=None):
    """Return a Canvas with the motif laid out for a 16, 24 or 32 pixel
    icon."""
    L = dict(LAYOUTS[size], **(layout or {}))
    cx, cy, r = L["cx"], L["cy"], L["r"]
    c = Canvas(size)
    if "tile" in L:
        for y in range(size):
            for x in range(size):
                if rounded_box_distance(x + 0.5, y + 0.5, L["tile"],
                                        L["tile_r"]) < 0.0:
                    c.set(x, y, TILE)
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
    if L.get("wave_antialiased"):
        pass  # painted over the pixels afterwards, as a shape
    elif "wave_pixels" in L:
        for col, (top, bottom) in L["wave_pixels"].items():
            for row in range(top, bottom + 1):
                c.set(col, row, WAVE)
    else:
        c.sine(L["wave_x0"], L["wave_x1"], cy, r, WAVE, width=L["pen_w"])
    if L["vector"]:
        c.segment(cx, cy, tip_x, tip_y, VECTOR, width=L["pen_w"])
    return c


# Colours: the coloured icons use only the classic 16-colour VGA palette.
# NONE is XPM's transparent colour.  The tile is the light grey of the
# program's own drawing band.
NONE, SILVER, NAVY, RED, BLACK, WHITE = (
    "None", "#C0C0C0", "#000080", "#FF0000", "#000000", "#FFFFFF")

# On the light grey tile the level line is dotted in black, as the program
# dots its own lines.
COLOUR_MAP = {BG: NONE, TILE: SILVER, DISC: WHITE, CIRCLE: NAVY,
              VECTOR: BLACK, WAVE: RED, LEVEL: BLACK}
# In black and white the tile would swallow the white disc and the dotted
# level line would run into the wave, so both are left out there.
MONO_MAP = {BG: NONE, TILE: NONE, DISC: WHITE, CIRCLE: BLACK, VECTOR: BLACK,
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
    """A layout as shapes, in units where pixel (i, j) of the icon drawn at
    UNITS pixels covers [i, i+1) x [j, j+1)."""

    def __init__(self, L, units):
        self.units = units
        self.cx, self.cy, self.r = L["cx"], L["cy"], L["r"]
        self.ring_w, self.pen_w = L["ring_w"], L["pen_w"]
        self.wave_x0, self.wave_x1 = L["wave_x0"], L["wave_x1"]
        self.tile, self.tile_r = L.get("tile"), L.get("tile_r", 0.0)
        self.circle = L.get("circle", True)
        reach = self.r - self.ring_w / 2.0
        self.tip = None
        if L["vector"]:
            self.tip = (self.cx + reach * math.cos(VECTOR_ANGLE),
                        self.cy - reach * math.sin(VECTOR_ANGLE))
        rim_x = self.cx + self.r * math.cos(VECTOR_ANGLE)
        rim_y = self.cy - self.r * math.sin(VECTOR_ANGLE)
        # The level dots: unit squares on every other unit, in the row of
        # the rim point, from just right of the ring to the wave's start.
        self.dot_row = math.floor(rim_y)
        self.dots = []
        if L["level_line"]:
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


def render_png_pixels(d, size, under=None):
    """The drawing painted at SIZE pixels: rows of (r, g, b, a) tuples, on
    a transparent background, or over the opaque or transparent pixels of
    UNDER (rows of the same kind) if given.

    Each shape is painted over what lies below with the coverage
    0.5 - (signed distance of the pixel's centre to the shape's edge, in
    pixels), clamped to 0..1: the usual distance-based antialiasing.  The
    painting is done with premultiplied alpha, then divided out."""
    scale = size / d.units

    def rgb(colour):
        return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))

    silver, white, navy, red, black = (rgb(c) for c in
                                       (SILVER, WHITE, NAVY, RED, BLACK))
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
            if under and under[j][i][3]:
                colour, alpha = tuple(float(c) for c in under[j][i][:3]), 255.0
            shapes = []
            if d.tile:
                shapes.append((rounded_box_distance(x, y, d.tile, d.tile_r),
                               silver))
            # The disc reaches the ring's middle; the ring covers its edge.
            if d.circle:
                shapes.append((math.hypot(x - d.cx, y - d.cy) - d.r, white))
                shapes.append((abs(math.hypot(x - d.cx, y - d.cy) - d.r)
                               - d.ring_w / 2.0, navy))
            for dot in d.dots:
                shapes.append((box_distance(x, y, dot, d.dot_row, dot + 1,
                                            d.dot_row + 1), black))
            if d.wave_x0 - d.pen_w <= x <= d.wave_x1 + d.pen_w:
                near = min(segment_distance(x, y, ax, ay, bx, by)
                           for (ax, ay), (bx, by) in pieces
                           if min(ax, bx) - d.pen_w <= x <= max(ax, bx) + d.pen_w)
                shapes.append((near - half_pen, red))
            if d.tip:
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


def canvas_pixels(canvas, colour_map):
    """A pixel drawing as rows of (r, g, b, a) tuples: every pixel of the
    motif opaque, the rest transparent."""
    def rgba(logical):
        colour = colour_map[logical]
        if colour == NONE:
            return (0, 0, 0, 0)
        return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5)) + (255,)
    return [[rgba(p) for p in row] for row in canvas.px]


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
                   % (dot, d.dot_row, BLACK) for dot in d.dots)
    x0, y0, x1, y1 = d.tile
    svg = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<!-- %(spdx_copyright)s -->\n'
           '<!-- %(spdx_licence)s -->\n'
           '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" '
           'viewBox="0 0 32 32">\n'
           '  <title>Ondaro</title>\n'
           '  <rect x="%(tx0)s" y="%(ty0)s" width="%(tw)s" height="%(th)s" '
           'rx="%(tr)s" fill="%(silver)s"/>\n'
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
               tx0=num(x0), ty0=num(y0), tw=num(x1 - x0), th=num(y1 - y0),
               tr=num(d.tile_r), silver=SILVER, white=WHITE, navy=NAVY, red=RED, black=BLACK,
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
    pixel_drawn = {16: small, 24: draw(24)}
    write_xpm(os.path.join(out, "ondaro-32-mono.xpm"),
              "ondaro_32_mono", big, MONO_MAP)
    write_xpm(os.path.join(out, "ondaro-32.xpm"),
              "ondaro_32", big, COLOUR_MAP)
    write_xpm(os.path.join(out, "ondaro-16.xpm"),
              "ondaro_16", small, COLOUR_MAP)

    drawing = Drawing(LAYOUTS[32], UNITS)
    for size in PNG_SIZES:
        folder = os.path.join(out, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        if size in pixel_drawn:
            rows = canvas_pixels(pixel_drawn[size], COLOUR_MAP)
            if LAYOUTS[size].get("wave_antialiased"):
                wave = Drawing(dict(LAYOUTS[size], circle=False), float(size))
                rows = render_png_pixels(wave, size, rows)
        else:
            rows = render_png_pixels(drawing, size)
        write_png(os.path.join(folder, "ondaro.png"), rows)
    folder = os.path.join(out, "hicolor", "scalable", "apps")
    os.makedirs(folder, exist_ok=True)
    write_svg(os.path.join(folder, "ondaro.svg"), drawing)


if __name__ == "__main__":
    main()
