#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>

#include <cstdint>

namespace rt::raster {

// How a shape is drawn: pen width in pixels, style (0 solid, 1 dash, 2 dot,
// 3 dash-dot, 4 dash-dot-dot, 5 transparent, 6 inside solid) and colour as
// 0xAARRGGBB.
struct Pen {
    int width;
    std::int16_t style;
    QRgb colour;
};

// Both shapes paint whole pixels straight into an image, clipped to it, and
// return the rectangle of pixels they may have changed (empty when none).
// The image is RGB32, or Indexed8 with opaque colours in its table: there a
// shape writes its colour's index, adding the colour to the table when it is
// not there yet, and when the table already holds 256 other colours the
// image is first converted to RGB32 (for good; every pixel keeps its colour).
// Either way the pixels read back the same colours.
// A point (x, y) lies in the pixel whose square [i, i+1) x [j, j+1) holds it.
// Any finite coordinate, radius and width is drawn, each pixel decided with
// exact arithmetic, and in time bounded by the image's size: a shape drawn
// in part is the same pixels as the whole shape drawn on a larger image.
// Pens wider than 16 pixels are drawn 16 wide, narrower than 1, 1 wide.

// A line between two points: both end pixels, and between them one pixel
// for each step along the axis it goes further along, the one holding the
// line's point at the middle of that step. A wider pen stamps a
// width x width block, rounded from width 4 on, at every pixel of the line.
QRect line(QImage& image, QPointF from, QPointF to, const Pen& pen);

// A whole circle: the pixels whose centres lie within width / 2 of the circle,
// at least one per row so that a thin circle has no gaps.
QRect circle(QImage& image, QPointF centre, double radius, const Pen& pen);

} // namespace rt::raster
