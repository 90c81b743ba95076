#!/usr/bin/env python3
"""Draw Ondaro's application icon and write it as three XPM images.

The motif is the idea the program teaches: a point turning on a circle
generates a sine curve.  Each icon shows a circle with a radius vector at
40 degrees counter-clockwise from the rightward direction and, to the right
of it, one period of a sine wave that starts level with the circle's centre.
Where there is room, a dotted level line runs from the vector's point on
the rim across to the wave at the same height.

Pixels are computed directly: the circle by a distance test, the vector and
the sine wave by sampling (densely for the two pixel pen, once per column
for the one pixel pen of the 16 pixel icon).  Only the Python standard
library is used.

Run from anywhere:  python3 scripts/make_icons.py
"""

import math
import os

ICON_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                        os.pardir, "app", "icons")

VECTOR_ANGLE = math.radians(40.0)

# Logical colours used while drawing; each icon maps them to real colours.
BG, FRAME, CIRCLE, VECTOR, WAVE, LEVEL = range(6)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[BG] * size for _ in range(size)]

    def set(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = colour

    def get(self, x, y):
        return self.px[y][x]

    def frame(self, colour):
        n = self.size - 1
        for i in range(self.size):
            self.set(i, 0, colour)
            self.set(i, n, colour)
            self.set(0, i, colour)
            self.set(n, i, colour)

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
    c.frame(FRAME)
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
SILVER, GREY, NAVY, RED, BLACK, WHITE = (
    "#C0C0C0", "#808080", "#000080", "#FF0000", "#000000", "#FFFFFF")

COLOUR_MAP = {BG: SILVER, FRAME: GREY, CIRCLE: NAVY, VECTOR: BLACK,
              WAVE: RED, LEVEL: GREY}
# In black and white the dotted level line would run into the wave, so it
# is painted in the background colour there.
MONO_MAP = {BG: WHITE, FRAME: BLACK, CIRCLE: BLACK, VECTOR: BLACK,
            WAVE: BLACK, LEVEL: WHITE}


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


def main():
    os.makedirs(ICON_DIR, exist_ok=True)
    big = draw(32)
    small = draw(16)
    write_xpm(os.path.join(ICON_DIR, "ondaro-32-mono.xpm"),
              "ondaro_32_mono", big, MONO_MAP)
    write_xpm(os.path.join(ICON_DIR, "ondaro-32.xpm"),
              "ondaro_32", big, COLOUR_MAP)
    write_xpm(os.path.join(ICON_DIR, "ondaro-16.xpm"),
              "ondaro_16", small, COLOUR_MAP)


if __name__ == "__main__":
    main()
