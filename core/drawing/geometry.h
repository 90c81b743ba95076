// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace rt {

// A point in pixels, x to the right and y down.
struct PointF {
    double x = 0, y = 0;

    bool operator==(const PointF&) const = default;
};

// A rectangle of whole pixels: columns left to left + width - 1, rows top to
// top + height - 1. Any rectangle without width or height is empty, and
// the operations below give an empty one as all zeros.
struct PixelRect {
    int left = 0, top = 0, width = 0, height = 0;

    constexpr bool empty() const { return width <= 0 || height <= 0; }
    // The last column and row inside.
    constexpr int right() const { return left + width - 1; }
    constexpr int bottom() const { return top + height - 1; }

    constexpr bool contains(int x, int y) const
    {
        return !empty() && x >= left && x <= right() && y >= top && y <= bottom();
    }
    constexpr bool contains(const PixelRect& r) const
    {
        return r.empty() || (contains(r.left, r.top) && contains(r.right(), r.bottom()));
    }

    // The smallest rectangle that holds both; an empty one adds nothing.
    PixelRect united(const PixelRect& other) const;
    // The pixels in both.
    PixelRect intersected(const PixelRect& other) const;

    bool operator==(const PixelRect&) const = default;
};

// The smallest rectangle of whole pixels that covers `pixels` scaled by
// `factor`: between the window's pixels and the device pixels of a screen
// whose device pixel ratio is `factor` (or 1 / `factor` the other way).
PixelRect coveringPixels(const PixelRect& pixels, double factor);

} // namespace rt
