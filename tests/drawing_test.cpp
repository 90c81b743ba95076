// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The drawing core on its own, built and run without Qt: wide lines drawn as
// runs are exactly the pixels of the stamping rasteriser they replaced, over
// a table of widths, slopes, styles, device pixel ratios, clipped and far
// lines; and the picture keeps its size, format, dirty rectangle and pixels
// across ratios.

#include "core/drawing/picture.h"
#include "core/drawing/raster.h"
#include "reference_raster.h"
#include "seeded_random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace {

int failures = 0;
int checks = 0;

void check(bool holds, const std::string& what)
{
    ++checks;
    if (!holds) {
        ++failures;
        if (failures <= 20)
            std::fprintf(stderr, "FAIL: %s\n", what.c_str());
    }
}

constexpr rt::Color background = 0xFFC0C0C0, ink = 0xFF000000;

std::string describe(rt::PointF from, rt::PointF to, int width, int style, double ratio)
{
    char text[200];
    std::snprintf(text, sizeof text, "(%.17g, %.17g) to (%.17g, %.17g), width %d, style %d, ratio %g", from.x, from.y,
        to.x, to.y, width, style, ratio);
    return text;
}

// Draws the line with both rasterisers on images of the same background and
// compares them: the same rectangle reported, the same pixels in it. (Neither
// writes outside the rectangle it reports; the fuzzer checks that.) The
// images are left as they were.
class Differential {
public:
    Differential(int width, int height)
        : drawn_(rt::Image::rgb32(width, height, background)), expected_(rt::Image::rgb32(width, height, background))
    {
    }

    void line(rt::PointF from, rt::PointF to, const rt::raster::Pen& pen, const std::string& what)
    {
        ++lines_;
        const rt::PixelRect got = rt::raster::line(drawn_, from, to, pen);
        const rt::PixelRect want = reference::line(expected_, from, to, pen);
        check(got == want, what + ": another rectangle reported");
        const rt::PixelRect both = got.united(want);
        bool same = true;
        for (int y = both.top; y <= both.bottom(); ++y)
            for (int x = both.left; x <= both.right(); ++x) {
                same = same && drawn_.pixel(x, y) == expected_.pixel(x, y);
                drawn_.rgbRow(y)[x] = expected_.rgbRow(y)[x] = background;
            }
        check(same, what + ": other pixels");
    }

    int lines() const { return lines_; }

private:
    rt::Image drawn_, expected_;
    int lines_ = 0;
};

// Lines of a window 64 x 48 pixels wide, in its own pixels.
struct Segment {
    rt::PointF from, to;
};

std::vector<Segment> windowLines()
{
    std::vector<Segment> lines;
    // Every 7.5 degrees from a point off the pixel grid, 20 long.
    const double pi = std::acos(-1.0);
    for (int k = 0; k < 48; ++k) {
        const double a = k * pi / 24;
        lines.push_back({ { 31.3, 23.7 }, { 31.3 + 20 * std::cos(a), 23.7 - 20 * std::sin(a) } });
    }
    const std::vector<Segment> special {
        { { 10, 10 }, { 30, 30 } }, // exactly diagonal, on the grid
        { { 10.5, 40.5 }, { 50.5, 20.5 } }, // slope one half, through pixel centres
        { { 2, 20 }, { 60, 20.01 } }, // all but level
        { { 20.25, 3 }, { 20.26, 45 } }, // all but upright
        { { 17.6, 17.6 }, { 17.6, 17.6 } }, // a point
        { { 17.1, 17.9 }, { 17.8, 17.2 } }, // within a pixel
        { { 17.9, 17.5 }, { 18.1, 19.5 } }, // ends one column apart
        { { 5.9, 5.99 }, { 7.05, 8.01 } }, // ends two rows past the walk's first row
        { { -10, 10 }, { 80, 40 } }, // through, past both sides
        { { 30, -30 }, { 35, 80 } }, // through, past top and bottom
        { { -20, -2 }, { 90, -1 } }, // just above the window: a wide pen's edge shows
        { { -20, 49.5 }, { 90, 48.2 } }, // just below it
        { { -3, -20 }, { -1.5, 70 } }, // just left of it
        { { 70, 60 }, { 90, 90 } }, // wholly outside
        { { 10.25, 20.75 }, { 1e17, 3e16 } }, // far ends
        { { -1e30, -7e29 }, { 10.25, 20.75 } },
        { { 10.25, 20.75 }, { 10.25, 1e30 } },
        { { 3.4e38, -3.4e38 }, { 10.25, 20.75 } },
        { { -std::ldexp(3.0, 100), -std::ldexp(2.0, 100) }, { std::ldexp(3.0, 100), std::ldexp(2.0, 100) } },
        { { 32.5, -1e19 }, { 32.5, 1e19 } },
        { { 5.6e-40, 3.85e37 }, { 9.4e-38, -2.0e38 } },
    };
    lines.insert(lines.end(), special.begin(), special.end());
    return lines;
}

void wideLinesAreThePixelsOfTheStampingRasteriser()
{
    const std::vector<Segment> lines = windowLines();
    int total = 0;
    // Window pen widths 1 to 16, and 17 and 32767 that are drawn 16 wide.
    std::vector<int> widths;
    for (int w = 1; w <= 17; ++w)
        widths.push_back(w);
    widths.push_back(32767);
    for (double ratio : { 1.0, 1.5, 2.0, 3.0 }) {
        const rt::PixelRect device = rt::coveringPixels({ 0, 0, 64, 48 }, ratio);
        Differential d(device.width, device.height);
        for (int width : widths) {
            // The device pen, as the canvas makes it.
            const int pen = std::max(1, static_cast<int>(std::lround(width * ratio)));
            for (std::int16_t style = rt::StyleSolid; style <= rt::StyleInsideSolid; ++style)
                for (const Segment& s : lines) {
                    const rt::PointF from { s.from.x * ratio, s.from.y * ratio }, to { s.to.x * ratio, s.to.y * ratio };
                    d.line(from, to, { pen, style, ink }, describe(from, to, pen, style, ratio));
                }
        }
        total += d.lines();
    }
    // And lines at random on a small image, most of them crossing it.
    Differential d(40, 30);
    test::SeededRandom random(0x9E3779B97F4A7C15u);
    for (int i = 0; i < 20000; ++i) {
        const rt::PointF from { random.between(-20, 60), random.between(-20, 50) };
        const rt::PointF to { random.between(-20, 60), random.between(-20, 50) };
        const int width = 1 + static_cast<int>(random.next() % 18);
        const auto style = static_cast<std::int16_t>(random.next() % 7);
        d.line(from, to, { width, style, ink }, describe(from, to, width, style, 1));
    }
    total += d.lines();
    std::printf("%d lines drawn by both rasterisers\n", total);
}

void aPictureHoldsItsWindowTimesTheRatioRoundedUp()
{
    for (double ratio : { 1.0, 1.25, 1.5, 2.0, 3.0 }) {
        const rt::Picture picture(781, 573, background, ratio);
        check(picture.width() == 781 && picture.height() == 573, "the picture's window size");
        check(picture.image().width() == static_cast<int>(std::ceil(781 * ratio))
                && picture.image().height() == static_cast<int>(std::ceil(573 * ratio)),
            "the picture's device size at " + std::to_string(ratio));
        check(picture.image().format() == rt::Image::Format::Indexed8, "a new picture is in 8 bits");
        check(picture.image().pixel(0, 0) == background, "a new picture is its background");
        check(!picture.hasDirty(), "a new picture has nothing to show");
    }
}

void whatIsDrawnIsDirtyInWindowPixelsUntilTaken()
{
    rt::Picture picture(100, 80, background, 1.5);
    check(!picture.line({ -50, -50 }, { -40, -40 }, { 1, rt::StyleSolid, ink }), "a line outside changes nothing");
    check(!picture.hasDirty(), "a line outside leaves nothing dirty");
    // Device rows 30, columns 15 to 45: window columns 10 to 30, row 20.
    check(picture.line({ 15.5, 30.5 }, { 45.5, 30.5 }, { 1, rt::StyleSolid, ink }), "a line inside changes pixels");
    check(picture.circle({ 120, 90 }, 5, { 2, rt::StyleSolid, 0xFFFF0000 }), "a circle inside changes pixels");
    check(picture.hasDirty(), "what was drawn is dirty");
    // Exactly the window pixels that cover the device pixels drawn.
    rt::PixelRect inked;
    const rt::Image& image = picture.image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                inked = inked.united({ x, y, 1, 1 });
    const rt::PixelRect dirty = picture.takeDirty();
    check(dirty == rt::coveringPixels(inked, 1 / 1.5) && dirty.left == 10 && dirty.top == 20,
        "the dirty rectangle is what was drawn, in window pixels");
    check(!picture.hasDirty() && picture.takeDirty().empty(), "taking the dirty rectangle clears it");
    // A ring about device pixel (140, 110), radius 30, crosses the right and
    // bottom edges of the 150 x 120 device pixels.
    check(picture.circle({ 140, 110 }, 30, { 1, rt::StyleSolid, ink }), "a circle over the corner changes pixels");
    const rt::PixelRect corner = picture.takeDirty();
    check(corner.right() == 99 && corner.bottom() == 79 && rt::PixelRect { 0, 0, 100, 80 }.contains(corner),
        "what a shape over the window's edge changed is kept within the window");
}

void whatIsDrawnFarApartIsDirtyInFewPartsThatHoldAllOfIt()
{
    // Shapes as a step of a run draws them: a circle of radius 80, dots far
    // from it, and one beside it; then many dots over the whole picture.
    rt::Picture picture(800, 580, background, 1.5);
    const rt::raster::Pen pen { 2, rt::StyleSolid, ink };
    picture.circle({ 450, 300 }, 120, pen);
    picture.circle({ 900, 250 }, 3, pen);
    picture.circle({ 150, 300 }, 3, pen);
    picture.circle({ 330, 300 }, 3, pen);
    const rt::PixelRect all = rt::PixelRect {}.united(picture.takeDirty());
    picture.circle({ 450, 300 }, 120, pen);
    picture.circle({ 900, 250 }, 3, pen);
    picture.circle({ 150, 300 }, 3, pen);
    picture.circle({ 330, 300 }, 3, pen);
    std::vector<rt::PixelRect> parts = picture.takeDirtyParts();
    check(!picture.hasDirty() && picture.takeDirtyParts().empty(), "taking the parts clears them");
    check(parts.size() == 3, "shapes far apart are " + std::to_string(parts.size()) + " parts, not 3");
    long sum = 0;
    rt::PixelRect united;
    for (const rt::PixelRect& p : parts) {
        sum += static_cast<long>(p.width) * p.height;
        united = united.united(p);
    }
    check(united == all, "the parts hold what the dirty rectangle holds");
    check(sum * 3 < static_cast<long>(all.width) * all.height, "the parts are a small share of the rectangle that holds them");
    for (int i = 0; i < 200; ++i)
        picture.circle({ 20.0 + (i * 97) % 1150, 20.0 + (i * 53) % 840 }, 2, pen);
    parts = picture.takeDirtyParts();
    check(!parts.empty() && parts.size() <= static_cast<std::size_t>(rt::Picture::MostDirtyParts), "at most four parts");
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            check(parts[i].intersected(parts[j]).empty(), "no two parts overlap");
    // Every pixel drawn lies in a part.
    const rt::Image& image = picture.image();
    bool covered = true;
    for (int i = 0; i < 200; ++i) {
        const int x = static_cast<int>((20.0 + (i * 97) % 1150) / 1.5), y = static_cast<int>((20.0 + (i * 53) % 840) / 1.5);
        covered = covered && std::any_of(parts.begin(), parts.end(), [&](const rt::PixelRect& p) { return p.contains(x, y); });
    }
    check(covered && image.width() > 0, "every shape drawn lies in a part");
}

void anotherRatioKeepsThePictureInItsFormatAndColours()
{
    for (bool wide : { false, true }) {
        rt::Picture picture(60, 40, background, 1);
        if (wide)
            for (int i = 0; i < 256; ++i)
                picture.line({ 0.5 + i % 60, 0.5 }, { 0.5 + i % 60, 0.5 }, { 1, rt::StyleSolid, 0xFF000000u | (i * 0x10101) });
        picture.line({ 3, 5 }, { 55, 33 }, { 3, rt::StyleSolid, 0xFFFF0000 });
        picture.circle({ 30, 20 }, 12, { 1, rt::StyleDot, 0xFF0000FF });
        const rt::Image before = picture.image();
        check((before.format() == rt::Image::Format::Rgb32) == wide, "the picture's format before");
        picture.setDevicePixelRatio(2);
        const rt::Image& twice = picture.image();
        check(twice.width() == 120 && twice.height() == 80 && twice.format() == before.format()
                && twice.colourTable() == before.colourTable(),
            "at twice the ratio the picture is twice as large, in its format and colours");
        bool repeated = true;
        for (int y = 0; y < twice.height(); ++y)
            for (int x = 0; x < twice.width(); ++x)
                repeated = repeated && twice.pixel(x, y) == before.pixel(x / 2, y / 2);
        check(repeated, "at twice the ratio each pixel is repeated, two by two");
        picture.setDevicePixelRatio(1);
        check(picture.image().samePixels(before), "back at the first ratio the picture is as it was");
        for (double bad : { 0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("") }) {
            picture.setDevicePixelRatio(bad);
            check(picture.devicePixelRatio() == 1 && picture.image().samePixels(before),
                "a ratio that is no finite number above 0 is ignored");
        }
    }
}

void aPictureTurnsInto32BitsAtIts257thColour()
{
    rt::Picture picture(50, 50, background);
    for (int i = 1; i <= 256; ++i) {
        picture.line({ 0, i % 50 + 0.5 }, { 49, i % 50 + 0.5 }, { 1, rt::StyleSolid, 0xFF000000u | static_cast<rt::Color>(i) });
        check(picture.image().format() == (i < 256 ? rt::Image::Format::Indexed8 : rt::Image::Format::Rgb32),
            "8 bits until the 257th colour, " + std::to_string(i + 1) + " colours drawn");
    }
    check(picture.image().pixel(10, 6) == 0xFF000100u && picture.image().pixel(10, 5) == 0xFF0000FFu,
        "every pixel keeps its colour in 32 bits");
}

void aPictureTooLargeForMemoryThrowsBadAlloc()
{
    bool thrown = false;
    try {
        rt::Picture picture(2000000000, 2000000000, background, 2);
    } catch (const std::bad_alloc&) {
        thrown = true;
    }
    check(thrown, "a picture of more device pixels than an int counts throws std::bad_alloc");
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer ends the process at an allocation this large instead
    // of letting it fail.
    thrown = false;
    try {
        rt::Picture picture(1 << 30, 1 << 30, background);
    } catch (const std::bad_alloc&) {
        thrown = true;
    }
    check(thrown, "a picture of 2^60 bytes throws std::bad_alloc");
#endif
}

} // namespace

int main()
{
    const std::pair<const char*, void (*)()> tests[] = {
        { "wide lines are the pixels of the stamping rasteriser", wideLinesAreThePixelsOfTheStampingRasteriser },
        { "a picture holds its window times the ratio, rounded up", aPictureHoldsItsWindowTimesTheRatioRoundedUp },
        { "what is drawn is dirty in window pixels until taken", whatIsDrawnIsDirtyInWindowPixelsUntilTaken },
        { "what is drawn far apart is dirty in few parts that hold all of it", whatIsDrawnFarApartIsDirtyInFewPartsThatHoldAllOfIt },
        { "another ratio keeps the picture in its format and colours", anotherRatioKeepsThePictureInItsFormatAndColours },
        { "a picture turns into 32 bits at its 257th colour", aPictureTurnsInto32BitsAtIts257thColour },
        { "a picture too large for memory throws std::bad_alloc", aPictureTooLargeForMemoryThrowsBadAlloc },
    };
    for (const auto& [name, run] : tests) {
        const int before = failures;
        run();
        std::printf("%s: %s\n", failures == before ? "PASS" : "FAIL", name);
    }
    std::printf("%d checks, %d failed\n", checks, failures);
    return failures == 0 ? 0 : 1;
}
