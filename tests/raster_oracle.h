// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which pixels a line or a circle owns, worked out from what the shapes are
// meant to be, pixel by pixel, with exact rational arithmetic on the given
// doubles: slow and plain, to check the rasteriser against. It shares no
// code with the rasteriser.

#include "core/drawing/geometry.h"
#include "core/drawing/pen.h"

#include <cstdint>
#include <vector>

namespace oracle {

// Whether a pixel is inked: for a patterned circle, a pixel whose place
// along the circle lies within rounding of the end of a dash may be either.
enum class Ink : std::uint8_t { No, Yes, Either };

// The ink of a shape in each pixel of an image `width` x `height`.
class Mask {
public:
    Mask(int width, int height) : width_(width), height_(height), ink_(static_cast<std::size_t>(width) * height, Ink::No) { }

    int width() const { return width_; }
    int height() const { return height_; }
    Ink at(int x, int y) const { return ink_[index(x, y)]; }
    void set(int x, int y, Ink ink)
    {
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            ink_[index(x, y)] = ink;
    }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_, height_;
    std::vector<Ink> ink_;
};

Mask line(int width, int height, rt::PointF from, rt::PointF to, const rt::raster::Pen& pen);
Mask circle(int width, int height, rt::PointF centre, double radius, const rt::raster::Pen& pen);

} // namespace oracle
