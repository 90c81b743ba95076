// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geometry.h"
#include "image.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

namespace rt::raster::detail {

// The one way the shapes write pixels, all alike: the pen's colour into a
// 32-bit image (Pixel is std::uint32_t), its index in the colour table into
// an 8-bit one (std::uint8_t); each shape's loops are compiled for both, with
// no branch on the format inside them. Which of the two, and the index, are
// found once for each shape (see withPixels); a colour not yet in the table
// is added, or the image turned into 32 bits for a colour that no longer
// fits, at the first pixel written, so that a shape that misses the image
// changes nothing.
enum class Before { Nothing, AddColour, TurnInto32Bits };

template <class Pixel> class Pixels {
public:
    Pixels(Image& image, Pixel value, Before first, Color colour)
        : image_(image), value_(value), first_(first), colour_(colour), width_(image.width()), height_(image.height())
    {
    }

    int width() const { return width_; }
    int height() const { return height_; }

    void set(int x, int y)
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return;
        if (!bits_)
            begin();
        row(y)[x] = value_;
        touch(x, x, y, y);
    }

    // Columns x0 to x1 of row y.
    void run(int y, int x0, int x1)
    {
        if (y < 0 || y >= height_)
            return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width_ - 1);
        if (x0 > x1)
            return;
        if (!bits_)
            begin();
        fill(row(y) + x0, x1 - x0 + 1);
        touch(x0, x1, y, y);
    }

    // Rows y0 to y1 of column x.
    void column(int x, int y0, int y1)
    {
        if (x < 0 || x >= width_)
            return;
        y0 = std::max(y0, 0);
        y1 = std::min(y1, height_ - 1);
        if (y0 > y1)
            return;
        if (!bits_)
            begin();
        columnInside(x, y0, y1);
        touch(x, x, y0, y1);
    }

    // The same without clipping or noting what they write, for shapes known
    // to lie inside the image, which note it themselves (see inside()).
    void runInside(int y, int x0, int x1) { fill(row(y) + x0, x1 - x0 + 1); }
    void columnInside(int x, int y0, int y1)
    {
        // In locals: a store of a byte may alias the members.
        const std::size_t stride = stride_;
        const Pixel value = value_;
        std::uint8_t* p = reinterpret_cast<std::uint8_t*>(row(y0) + x);
        for (int y = y0; y <= y1; ++y, p += stride)
            *reinterpret_cast<Pixel*>(p) = value;
    }
    // The distance in bytes from a pixel to the one dx right and dy down.
    std::ptrdiff_t offset(int dx, int dy) const
    {
        return static_cast<std::ptrdiff_t>(dx) * static_cast<std::ptrdiff_t>(sizeof(Pixel))
            + static_cast<std::ptrdiff_t>(dy) * static_cast<std::ptrdiff_t>(stride_);
    }
    // The pixels at `offsets` from (x, y), all inside. The stores are
    // unrolled for the few pixels of a line's edge: a loop costs as much as
    // they do.
    void setInside(int x, int y, std::span<const std::ptrdiff_t> offsets)
    {
        const Pixel value = value_;
        std::uint8_t* at = reinterpret_cast<std::uint8_t*>(row(y) + x);
        const std::ptrdiff_t* o = offsets.data();
        std::size_t n = offsets.size();
        for (; n >= 8; n -= 8, o += 8)
            store<8>(at, o, value);
        switch (n) {
        case 7: store<7>(at, o, value); break;
        case 6: store<6>(at, o, value); break;
        case 5: store<5>(at, o, value); break;
        case 4: store<4>(at, o, value); break;
        case 3: store<3>(at, o, value); break;
        case 2: store<2>(at, o, value); break;
        case 1: store<1>(at, o, value); break;
        default: break;
        }
    }

    // Whether [x0, x1] x [y0, y1] lies inside the image; if so, it is noted
    // as written, and the shape must write pixels in each of its rows and
    // columns, with runInside and columnInside only.
    bool inside(int x0, int x1, int y0, int y1)
    {
        if (x0 < 0 || y0 < 0 || x1 >= width_ || y1 >= height_ || x0 > x1 || y0 > y1)
            return false;
        if (!bits_)
            begin();
        touch(x0, x1, y0, y1);
        return true;
    }

    PixelRect touched() const
    {
        return left_ > right_ ? PixelRect() : PixelRect { left_, top_, right_ - left_ + 1, bottom_ - top_ + 1 };
    }

private:
    [[gnu::noinline]] void begin()
    {
        if (first_ == Before::AddColour)
            image_.addColour(colour_);
        else if (first_ == Before::TurnInto32Bits)
            image_.convertToRgb32();
        bits_ = image_.row(0);
        stride_ = image_.bytesPerRow();
    }

    Pixel* row(int y) { return reinterpret_cast<Pixel*>(bits_ + static_cast<std::size_t>(y) * stride_); }

    template <std::size_t N> static void store(std::uint8_t* at, const std::ptrdiff_t* o, Pixel value)
    {
        [&]<std::size_t... i>(std::index_sequence<i...>) {
            ((*reinterpret_cast<Pixel*>(at + o[i]) = value), ...);
        }(std::make_index_sequence<N>());
    }

    // n >= 1 pixels from p. Most runs are a few pixels, for which a call to
    // memset or a loop costs more than two stores of 8 bytes that overlap.
    // Runs of up to a few hundred bytes (a ring's top and bottom rows) are
    // stores of 8 bytes, the last one overlapping: a compiler may make them
    // a memset, which the browser edition's build forbids for this file, as
    // emscripten's memset costs several times as much at these sizes.
    void fill(Pixel* p, int n)
    {
        const Pixel value = value_;
        const std::uint64_t pattern = pattern8_;
        const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(Pixel);
        auto* b = reinterpret_cast<std::uint8_t*>(p);
        if (bytes > 16) {
            if (bytes > 256) {
                std::fill(p, p + n, value);
                return;
            }
            for (std::size_t at = 0; at < bytes - 8; at += 8)
                std::memcpy(b + at, &pattern, 8);
            std::memcpy(b + bytes - 8, &pattern, 8);
            return;
        }
        if (bytes >= 8) {
            std::memcpy(b, &pattern, 8);
            std::memcpy(b + bytes - 8, &pattern, 8);
        } else if (bytes >= 4) {
            std::memcpy(b, &pattern, 4);
            std::memcpy(b + bytes - 4, &pattern, 4);
        } else {
            for (int i = 0; i < n; ++i)
                p[i] = value;
        }
    }

    void touch(int x0, int x1, int y0, int y1)
    {
        left_ = std::min(left_, x0);
        right_ = std::max(right_, x1);
        top_ = std::min(top_, y0);
        bottom_ = std::max(bottom_, y1);
    }

    Image& image_;
    Pixel value_;
    std::uint64_t pattern8_ = sizeof(Pixel) == 1 ? 0x0101010101010101u * value_ : 0x0000000100000001u * value_;
    Before first_;
    Color colour_; // as the table holds it
    std::uint8_t* bits_ = nullptr; // until the first pixel is written
    std::size_t stride_ = 0;
    int width_, height_;
    int left_ = INT_MAX, right_ = INT_MIN, top_ = INT_MAX, bottom_ = INT_MIN;
};

// Calls draw(pixels) with the Pixels that write `colour` into `image`.
template <class Draw> PixelRect withPixels(Image& image, Color colour, Draw draw)
{
    // An 8-bit image reads back its table's entries, a 32-bit one its pixels,
    // as opaque: the colour is written opaque in both.
    const Color opaque = colour | 0xFF000000u;
    if (image.format() != Image::Format::Indexed8) {
        Pixels<std::uint32_t> pixels(image, opaque, Before::Nothing, opaque);
        return draw(pixels);
    }
    if (const int i = image.indexOf(opaque); i >= 0) {
        Pixels<std::uint8_t> pixels(image, static_cast<std::uint8_t>(i), Before::Nothing, opaque);
        return draw(pixels);
    }
    const int count = static_cast<int>(image.colourTable().size());
    if (count < Image::MaxColours) {
        Pixels<std::uint8_t> pixels(image, static_cast<std::uint8_t>(count), Before::AddColour, opaque);
        return draw(pixels);
    }
    Pixels<std::uint32_t> pixels(image, opaque, Before::TurnInto32Bits, opaque);
    return draw(pixels);
}

} // namespace rt::raster::detail
