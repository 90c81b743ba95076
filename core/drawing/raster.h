// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geometry.h"
#include "image.h"
#include "pen.h"

namespace rt::raster {

// Both shapes paint whole pixels straight into an image, clipped to it, and
// return the rectangle of pixels they may have changed (empty when none).
// In an 8-bit image a shape writes its colour's index, adding the colour to
// the table when it is not there yet, and when the table already holds 256
// other colours the image is first turned into 32 bits (for good; every pixel
// keeps its colour). Either way the pixels read back the same colours.
// A point (x, y) lies in the pixel whose square [i, i+1) x [j, j+1) holds it.
// Any finite coordinate, radius and width is drawn, each pixel decided with
// exact arithmetic, and in time bounded by the image's size: a shape drawn
// in part is the same pixels as the whole shape drawn on a larger image.
// Pens wider than 16 pixels are drawn 16 wide, narrower than 1, 1 wide.
// Turning the image into 32 bits may throw std::bad_alloc, the image then
// left as it was.

// A line between two points: both end pixels, and between them one pixel
// for each step along the axis it goes further along, the one holding the
// line's point at the middle of that step. A wider pen covers a
// width x width block, rounded from width 4 on, about every pixel of the
// line; it is drawn as runs across the line, so that its cost grows with
// its length times its width.
PixelRect line(Image& image, PointF from, PointF to, const Pen& pen);

// A whole circle: the pixels whose centres lie within width / 2 of the circle,
// at least one per row so that a thin circle has no gaps.
PixelRect circle(Image& image, PointF centre, double radius, const Pen& pen);

} // namespace rt::raster
