// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Lines and circles with any floats, pen widths and styles, on a small image
// and on one twice as large: nothing is written outside the rectangle a
// shape reports, a line's first end pixel is inked when it lies inside, and
// the small image shows exactly the top-left corner of the large one, which
// is what drawing each pixel exactly means for clipping. An 8-bit twin of the
// small image, its colour table nearly full, gets the same shapes: it shows
// the same colours pixel for pixel, and turns into 32 bits exactly when its
// shapes bring a 257th colour. Every line is also drawn by the stamping
// rasteriser that the runs across wide lines replaced, into a 32-bit image of
// its own: the same pixels, the same rectangle. The first shape of one input
// in four is also drawn alone, and every pixel checked against the pixels
// the shape owns as the exact oracle in tests/ works them out.

#include "input.h"

#include "core/drawing/raster.h"
#include "tests/raster_oracle.h"
#include "tests/reference_raster.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

constexpr rt::Color background = 0xFF808080;

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_raster: %s\n", what);
        std::abort();
    }
}

rt::Image blank(int width, int height) { return rt::Image::rgb32(width, height, background); }

// The same 8 bits a pixel, the background first in its table, then other
// colours (none a shape's) until `free` entries of 256 are left.
rt::Image blankIndexed(int width, int height, int free)
{
    rt::Image image(width, height, background);
    for (rt::Color other = 0xFF800000; image.colourTable().size() < static_cast<std::size_t>(256 - free); ++other)
        image.addColour(other);
    return image;
}

bool same(const rt::Image& a, const rt::Image& b) { return a.samePixels(b); }

// The top-left corner of `image`, `width` x `height`.
bool cornerIs(const rt::Image& image, const rt::Image& corner)
{
    for (int y = 0; y < corner.height(); ++y)
        for (int x = 0; x < corner.width(); ++x)
            if (image.pixel(x, y) != corner.pixel(x, y))
                return false;
    return true;
}

// The pixels of a shape drawn alone on a blank image are those it owns.
void requireOwned(const rt::Image& alone, const oracle::Mask& owned, rt::Color ink)
{
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x) {
            const oracle::Ink want = owned.at(x, y);
            if (want != oracle::Ink::Either)
                require((alone.pixel(x, y) == ink) == (want == oracle::Ink::Yes), "a shape inks a pixel it does not own, or misses one it does");
        }
}

// Every pixel that changed lies within `touched`.
void requireWithin(const rt::Image& before, const rt::Image& after, const rt::PixelRect& touched)
{
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y))
                require(touched.contains(x, y), "a pixel changed outside the rectangle reported");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    constexpr int width = 40, height = 30;
    rt::Image small = blank(width, height), large = blank(2 * width, 2 * height), stamped = blank(width, height);
    // How full the table is comes from the input's length, which leaves the
    // meaning of the kept inputs as it was: from 11 entries left, more than
    // the shapes' colours, to none.
    rt::Image indexed = blankIndexed(width, height, static_cast<int>(size % 12));
    const std::vector<rt::Color>& table = indexed.colourTable();
    std::set<rt::Color> colours(table.begin(), table.end()); // all those drawn so far
    for (int shapes = 0; !in.empty() && shapes < 8; ++shapes) {
        const auto kind = in.take<std::uint8_t>();
        const float a = in.take<float>(), b = in.take<float>(), c = in.take<float>(), d = in.take<float>();
        const rt::raster::Pen pen { in.take<std::int8_t>(), static_cast<std::int16_t>(in.take<std::uint8_t>() % 8),
            0xFF000000u | (shapes * 0x1F3D5Bu & 0xFFFFFF) };
        const rt::Image before = small;
        rt::PixelRect touched;
        if (kind % 2 == 0) {
            touched = rt::raster::line(small, { a, b }, { c, d }, pen);
            rt::raster::line(large, { a, b }, { c, d }, pen);
            require(rt::raster::line(indexed, { a, b }, { c, d }, pen) == touched,
                "a line reports other pixels in 8 bits");
            require(reference::line(stamped, { a, b }, { c, d }, pen) == touched,
                "a line reports other pixels than the stamping rasteriser");
            if (pen.style != rt::StyleTransparent && a >= 0 && a < width && b >= 0 && b < height && std::isfinite(c) && std::isfinite(d))
                require(small.pixel(static_cast<int>(std::floor(a)), static_cast<int>(std::floor(b))) == pen.colour,
                    "a line's first end pixel inside the image is not inked");
        } else {
            touched = rt::raster::circle(small, { a, b }, c, pen);
            rt::raster::circle(large, { a, b }, c, pen);
            rt::raster::circle(stamped, { a, b }, c, pen); // circles are drawn the one way
            require(rt::raster::circle(indexed, { a, b }, c, pen) == touched,
                "a circle reports other pixels in 8 bits");
        }
        // The oracle is slow: one input in four, by the first shape's kind.
        if (shapes == 0 && kind / 2 % 4 == 0) {
            rt::Image alone = blank(width, height);
            if (kind % 2 == 0) {
                rt::raster::line(alone, { a, b }, { c, d }, pen);
                requireOwned(alone, oracle::line(width, height, { a, b }, { c, d }, pen), pen.colour);
            } else {
                rt::raster::circle(alone, { a, b }, c, pen);
                requireOwned(alone, oracle::circle(width, height, { a, b }, c, pen), pen.colour);
            }
        }
        if (!touched.empty())
            colours.insert(pen.colour);
        require((indexed.format() == rt::Image::Format::Rgb32) == (colours.size() > 256),
            "the 8-bit image is not in 32 bits exactly when it has more than 256 colours");
        require(indexed.format() == rt::Image::Format::Rgb32 || indexed.format() == rt::Image::Format::Indexed8,
            "the 8-bit image is in neither format");
        require(same(stamped, small), "a line differs from the stamping rasteriser's");
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                require(indexed.pixel(x, y) == small.pixel(x, y), "a pixel differs in 8 bits");
        require(touched.empty() || small.rect().contains(touched), "the rectangle reported leaves the image");
        requireWithin(before, small, touched);
    }
    require(cornerIs(large, small), "the small image is not the corner of the large one");
    return 0;
}
