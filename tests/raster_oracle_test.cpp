// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Every pixel of an image, after one line or circle, against the pixels the
// shape owns as tests/raster_oracle.cpp works them out from what the shapes
// are, with exact rationals: over a table of thin and wide pens, styles,
// half-pixel and far coordinates, ties where a line or a rim passes exactly
// through a pixel's edge or centre, device pixel ratios 1 and 2, and lines at
// random. Built and run without Qt.

#include "core/drawing/raster.h"
#include "raster_oracle.h"
#include "seeded_random.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using rt::raster::Pen;

constexpr rt::Color background = 0xFFC0C0C0, ink = 0xFF000000;

int failures = 0, shapes = 0;

std::string describe(const char* kind, rt::PointF a, rt::PointF b, double radius, const Pen& pen)
{
    char text[240];
    if (kind[0] == 'l')
        std::snprintf(text, sizeof text, "line (%.17g, %.17g) to (%.17g, %.17g), width %d, style %d", a.x, a.y, b.x, b.y,
            pen.width, pen.style);
    else
        std::snprintf(text, sizeof text, "circle about (%.17g, %.17g), radius %.17g, width %d, style %d", a.x, a.y,
            radius, pen.width, pen.style);
    return text;
}

// The rasteriser's pixels against the oracle's, and the rectangle it
// reports holding all it inked.
void compare(const rt::Image& image, rt::PixelRect touched, const oracle::Mask& owned, const std::string& what)
{
    ++shapes;
    int wrong = 0;
    std::string first;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inked = image.pixel(x, y) == ink;
            const oracle::Ink want = owned.at(x, y);
            if (inked && !touched.contains(rt::PixelRect { x, y, 1, 1 })) {
                ++wrong;
                first = first.empty() ? "(" + std::to_string(x) + ", " + std::to_string(y) + ") outside the rectangle reported" : first;
            }
            if (want == oracle::Ink::Either || inked == (want == oracle::Ink::Yes))
                continue;
            ++wrong;
            if (first.empty())
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") " + (inked ? "inked, not owned" : "owned, not inked");
        }
    if (wrong == 0)
        return;
    if (++failures <= 20)
        std::fprintf(stderr, "FAIL: %s: %d pixels wrong, first %s\n", what.c_str(), wrong, first.c_str());
}

void line(int width, int height, rt::PointF from, rt::PointF to, const Pen& pen)
{
    rt::Image image = rt::Image::rgb32(width, height, background);
    const rt::PixelRect touched = rt::raster::line(image, from, to, pen);
    compare(image, touched, oracle::line(width, height, from, to, pen), describe("line", from, to, 0, pen));
}

void circle(int width, int height, rt::PointF centre, double radius, const Pen& pen)
{
    rt::Image image = rt::Image::rgb32(width, height, background);
    const rt::PixelRect touched = rt::raster::circle(image, centre, radius, pen);
    compare(image, touched, oracle::circle(width, height, centre, radius, pen), describe("circle", centre, {}, radius, pen));
}

// A coordinate in [lo, hi): a quarter of them on the pixel grid, a quarter
// on half pixels.
double coordinate(test::SeededRandom& random, double lo, double hi)
{
    const double c = random.between(lo, hi);
    switch (random.next() % 4) {
    case 0: return std::round(c);
    case 1: return std::floor(c) + 0.5;
    default: return c;
    }
}

struct Segment {
    rt::PointF from, to;
};

void linesArePixelsTheyOwn()
{
    const double k = std::ldexp(1.0, 100);
    const std::vector<Segment> segments {
        { { 10, 10 }, { 30, 30 } }, // diagonal: x is the major axis
        { { 30.5, 4.5 }, { 10.5, 24.5 } }, // diagonal through pixel centres, backwards
        { { 4.5, 30.5 }, { 44.5, 10.5 } }, // slope one half: exactly on row edges
        { { 4, 20 }, { 44, 20 } }, // level on a row's edge
        { { 4.5, 20.5 }, { 44.5, 20.5 } }, // level through pixel centres
        { { 20.5, 2 }, { 20.5, 34 } }, // upright
        { { 7.3, 3.1 }, { 41.9, 31.7 } },
        { { 40.1, 33.9 }, { 8.6, 2.2 } },
        { { 17.25, 17.75 }, { 17.25, 17.75 } }, // a point
        { { 17.9, 17.5 }, { 18.1, 19.5 } }, // ends one column apart
        { { -10, 10 }, { 80, 40 } }, // through, past both sides
        { { 30, -30 }, { 35, 80 } }, // through, past top and bottom
        { { -20, -2 }, { 90, -1 } }, // just above: a wide pen's edge shows
        { { 10.25, 20.75 }, { 1e17, 3e16 } }, // far ends
        { { -1e30, -7e29 }, { 10.25, 20.75 } },
        { { 10.25, 20.75 }, { 10.25, 1e30 } },
        { { 3.4e38, -3.4e38 }, { 10.25, 20.75 } },
        { { 1.4e-45, 3.4e38 }, { 10.25, 20.75 } },
        { { -3 * k, -2 * k }, { 3 * k, 2 * k } }, // exactly between rows at far ends
        { { 0.5, 0.5 }, { k, k / 2 } }, // a hair under slope one half
        { { 24.5, -1e19 }, { 24.5, 1e19 } },
    };
    const std::int16_t styles[] = { rt::StyleSolid, rt::StyleDot, rt::StyleDashDotDot };
    for (double ratio : { 1.0, 2.0 }) {
        const int width = static_cast<int>(48 * ratio), height = static_cast<int>(36 * ratio);
        for (int pen : { 1, 2, 3, 5, 16 })
            for (std::int16_t style : styles)
                for (const Segment& s : segments) {
                    const rt::PointF from { s.from.x * ratio, s.from.y * ratio }, to { s.to.x * ratio, s.to.y * ratio };
                    line(width, height, from, to, { static_cast<int>(pen * ratio), style, ink });
                }
    }
    // At random on a small image, most of them crossing it, every style.
    test::SeededRandom random(0x2545F4914F6CDD1Du);
    for (int i = 0; i < 400; ++i) {
        const rt::PointF from { coordinate(random, -10, 50), coordinate(random, -10, 40) };
        const rt::PointF to { coordinate(random, -10, 50), coordinate(random, -10, 40) };
        const int pen = 1 + static_cast<int>(random.next() % 17);
        line(40, 30, from, to, { pen, static_cast<std::int16_t>(random.next() % 7), ink });
    }
}

void circlesArePixelsTheyOwn()
{
    // About a pixel centre, a pixel corner and a pixel's edge, where pixel
    // centres lie exactly on a ring's edges, and off the grid.
    const rt::PointF centres[] = { { 24.5, 18.5 }, { 24, 18 }, { 24, 18.5 }, { 23.3, 17.8 } };
    const double radii[] = { 0.3, 1, 2.5, 7, 12, 15.5, 30 };
    const std::int16_t styles[] = { rt::StyleSolid, rt::StyleDot, rt::StyleDashDot };
    for (double ratio : { 1.0, 2.0 }) {
        const int width = static_cast<int>(48 * ratio), height = static_cast<int>(36 * ratio);
        for (const rt::PointF& c : centres)
            for (double radius : radii)
                for (int pen : { 1, 2, 3, 4, 7 })
                    for (std::int16_t style : styles) {
                        if (style != rt::StyleSolid && pen != 1 && pen != 3)
                            continue;
                        circle(width, height, { c.x * ratio, c.y * ratio }, radius * ratio,
                            { static_cast<int>(pen * ratio), style, ink });
                    }
    }
    // Far and huge: rims across the image, decided exactly.
    const double k = std::ldexp(1.0, 50);
    circle(48, 36, { 24.5, -k }, k + 20.25, { 1, rt::StyleSolid, ink });
    circle(48, 36, { 24.5, -k }, k + 20.5, { 2, rt::StyleSolid, ink }); // centres on the outer edge
    circle(48, 36, { -1e30, 18 }, 1e30, { 5, rt::StyleSolid, ink });
    circle(48, 36, { 24, 18 }, 3e38, { 1, rt::StyleSolid, ink });
    circle(48, 36, { 3e38, -3e38 }, 10, { 1, rt::StyleSolid, ink });
    circle(48, 36, { -5e6, 18 }, 5e6 + 25, { 1, rt::StyleSolid, ink });
    circle(48, 36, { 24.5, 18.5 }, -7, { 3, rt::StyleSolid, ink }); // drawn at its size
    // At random.
    test::SeededRandom random(0x2545F4914F6CDD1Du);
    for (int i = 0; i < 150; ++i) {
        const rt::PointF centre { coordinate(random, -10, 50), coordinate(random, -10, 40) };
        const double radius = coordinate(random, 0, 30);
        const int pen = 1 + static_cast<int>(random.next() % 8);
        circle(40, 30, centre, radius, { pen, static_cast<std::int16_t>(random.next() % 7), ink });
    }
}

} // namespace

int main()
{
    const std::pair<const char*, void (*)()> tests[] = {
        { "lines ink exactly the pixels they own", linesArePixelsTheyOwn },
        { "circles ink exactly the pixels they own", circlesArePixelsTheyOwn },
    };
    for (const auto& [name, run] : tests) {
        const int before = failures, shapesBefore = shapes;
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%s: %s (%d shapes, %.1f s)\n", failures == before ? "PASS" : "FAIL", name, shapes - shapesBefore, took.count());
    }
    std::printf("%d shapes checked, %d wrong\n", shapes, failures);
    return failures == 0 ? 0 : 1;
}
