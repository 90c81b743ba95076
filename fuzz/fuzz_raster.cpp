// Lines and circles with any floats, pen widths and styles, on a small image
// and on one twice as large: nothing is written outside the rectangle a
// shape reports, a line's first end pixel is inked when it lies inside, and
// the small image shows exactly the top-left corner of the large one, which
// is what drawing each pixel exactly means for clipping.

#include "input.h"

#include "runtime/raster.h"

#include <QImage>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr QRgb background = 0xFF808080;

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_raster: %s\n", what);
        std::abort();
    }
}

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

// Every pixel that changed lies within `touched`.
void requireWithin(const QImage& before, const QImage& after, const QRect& touched)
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
    QImage small = blank(width, height), large = blank(2 * width, 2 * height);
    for (int shapes = 0; !in.empty() && shapes < 8; ++shapes) {
        const auto kind = in.take<std::uint8_t>();
        const float a = in.take<float>(), b = in.take<float>(), c = in.take<float>(), d = in.take<float>();
        const rt::raster::Pen pen { in.take<std::int8_t>(), static_cast<std::int16_t>(in.take<std::uint8_t>() % 8),
            0xFF000000u | (shapes * 0x1F3D5Bu & 0xFFFFFF) };
        const QImage before = small;
        QRect touched;
        if (kind % 2 == 0) {
            touched = rt::raster::line(small, QPointF(a, b), QPointF(c, d), pen);
            rt::raster::line(large, QPointF(a, b), QPointF(c, d), pen);
            if (pen.style != 5 && a >= 0 && a < width && b >= 0 && b < height && std::isfinite(c) && std::isfinite(d))
                require(small.pixel(static_cast<int>(std::floor(a)), static_cast<int>(std::floor(b))) == pen.colour,
                    "a line's first end pixel inside the image is not inked");
        } else {
            touched = rt::raster::circle(small, QPointF(a, b), c, pen);
            rt::raster::circle(large, QPointF(a, b), c, pen);
        }
        require(touched.isEmpty() || small.rect().contains(touched), "the rectangle reported leaves the image");
        requireWithin(before, small, touched);
    }
    require(large.copy(0, 0, width, height) == small, "the small image is not the corner of the large one");
    return 0;
}
