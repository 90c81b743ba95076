// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "geometry.h"
#include "image.h"
#include "pen.h"

namespace rt {

// The persistent picture of a window, the one owner of its pixels.
//
// It holds the window's device pixels: at a device pixel ratio r its image is
// r times as wide and as high as the window (rounded up), and shapes are
// drawn at that resolution, so that they stay sharp on a scaled screen.
//
// A picture drawn in a handful of colours is held in 8 bits a pixel with a
// table of its colours, a quarter of the memory of 32 bits; the background
// is the first colour, and each new colour drawn is added to the table. A
// 257th colour turns the picture into 32 bits a pixel for good. Either way
// its pixels have the same colours.
//
// What the shapes change is gathered as one dirty rectangle in window
// pixels, until it is taken to be shown; and as a few rectangles that hold
// it, apart where the shapes lie far apart, so that a face can copy those
// alone.
//
// Making the picture, resampling it and the drawing that turns it into 32
// bits throw std::bad_alloc when memory runs out; the picture is then left
// as it was.
class Picture {
public:
    // A picture of `width` x `height` window pixels, all `background`.
    Picture(int width, int height, Color background, double devicePixelRatio = 1);

    // In window pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    double devicePixelRatio() const { return ratio_; }

    // Makes the picture fit a screen of another device pixel ratio (any
    // finite number above 0; others are ignored): what was drawn is kept in
    // its format and colours, each pixel repeated or left out, sharp rather
    // than blurred.
    void setDevicePixelRatio(double ratio);

    // The pixels, in device pixels.
    const Image& image() const { return image_; }

    // The two shapes (see raster.h), in device pixel coordinates; each says
    // whether it changed any pixel and adds what it changed to the dirty
    // rectangle.
    bool line(PointF from, PointF to, const raster::Pen& pen);
    bool circle(PointF centre, double radius, const raster::Pen& pen);

    // What changed since the dirty rectangle was last taken, in window
    // pixels; taking it clears it.
    bool hasDirty() const { return !dirty_.empty(); }
    PixelRect takeDirty();
    // The same as at most MostDirtyParts rectangles that cover all that
    // changed, none overlapping another; taking them clears them.
    static constexpr int MostDirtyParts = 4;
    std::vector<PixelRect> takeDirtyParts();

private:
    void drawn(const PixelRect& devicePixels);

    int width_, height_;
    double ratio_;
    Image image_;
    PixelRect dirty_;
    std::vector<PixelRect> parts_;
};

// Resamples `image` to `width` x `height` as Qt's fast (unfiltered) scaling
// of a 32-bit image does: each pixel of the result takes the pixel of the
// source under its centre, the format and colour table kept.
Image resampled(const Image& image, int width, int height);

} // namespace rt
