// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A window fitted to a space: one factor, the largest whose picture ratio is
// a whole number of 256ths, never below the window's own size where there is
// room for it, centred with the picture's corner on a whole device pixel.
// The page's cases are those its own fit is tested at (the page's window is
// 783 x 599 with its frame, the picture's corner at (1, 25) in it).
#include "core/forms/window_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

namespace {

struct Case {
    const char* what;
    double width, height, spaceWidth, spaceHeight, screenRatio, pictureLeft, pictureTop;
    double ratio256; // the picture's ratio, in 256ths
    double left, top;
};

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

constexpr Case cases[] = {
    // The desktop's window, its client area alone.
    { "at its own size", 781, 573, 781, 573, 1, 0, 0, 256, 0, 0 },
    { "at its own size on a screen of ratio 1.5", 781, 573, 781, 573, 1.5, 0, 0, 384, 0, 0 },
    { "at its own size on a screen of 1.1, no 256th", 781, 573, 781, 573, 1.1, 0, 0, 281.6, 0, 0 },
    { "a pixel wider on a screen of 1.3, no 256th", 781, 573, 782, 573, 1.3, 0, 0, 332.8, 0, 0 },
    { "a pixel narrower on a screen of 1.1", 781, 573, 780, 573, 1.1, 0, 0, 281, 0, 0 },
    { "twice its size", 781, 573, 1562, 1146, 1, 0, 0, 512, 0, 0 },
    { "wider than tall, ratio 1", 781, 573, 1000, 573, 1, 0, 0, 256, 109, 0 },
    { "wider than tall, ratio 2: centred on a half pixel", 781, 573, 1000, 573, 2, 0, 0, 512, 109.5, 0 },
    { "1200 x 800", 781, 573, 1200, 800, 1, 0, 0, 357, 55, 0 },
    { "maximised on 1600 x 1000", 781, 573, 1600, 981, 1, 0, 0, 438, 131, 0 },
    { "half its size", 781, 573, 390, 286, 1, 0, 0, 127, 1, 0 },
    { "no room", 781, 573, 0, 0, 1, 0, 0, 1, 0, 0 },
    { "a width that is no number: centred in the height", 781, 573, nan, 573, 1, 0, 0, 1, 0, 285 },
    { "a screen ratio that is no number", 781, 573, 1562, 1146, nan, 0, 0, 512, 0, 0 },
    { "a space without end: its own size", 781, 573, inf, inf, 1, 0, 0, 256, 0, 0 },
    // The page's window, with its frame.
    { "page 1366x768", 783, 599, 1366, 768, 1, 1, 25, 328, 180.71875, 0 },
    { "page 1280x800@2", 783, 599, 1280, 800, 2, 1, 25, 683, 117.666015625, 0.150390625 },
    { "page 390x844@3", 783, 599, 390, 844, 3, 1, 25, 382, 0.16927083333333331, 272.8984375 },
    { "page in a frame of 600x450", 783, 599, 600, 450, 1, 1, 25, 192, 6.25, 0.25 },
    { "page 1366x768 zoomed 400%", 783, 599, 342, 192, 4, 1, 25, 328, 45.4296875, 0 },
};

bool near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

} // namespace

int main()
{
    int failures = 0;
    for (const Case& c : cases) {
        const rt::WindowFit fit
            = rt::fitWindow(c.width, c.height, c.spaceWidth, c.spaceHeight, c.screenRatio, c.pictureLeft, c.pictureTop);
        const double screen = std::isfinite(c.screenRatio) ? c.screenRatio : 1;
        const bool ok = near(fit.ratio * 256, c.ratio256) && near(fit.factor, fit.ratio / screen) && near(fit.left, c.left)
            && near(fit.top, c.top);
        // The picture's corner on a whole device pixel, where the window is
        // not held at the space's edge.
        const double cornerX = (fit.left + c.pictureLeft * fit.factor) * screen;
        const bool onPixel = fit.left == 0 || near(cornerX, std::round(cornerX));
        if (!ok || !onPixel) {
            std::fprintf(stderr, "FAIL %s: ratio %.6f (%.4f 256ths), factor %.6f, at %.6f, %.6f; expected %.4f 256ths at %.6f, %.6f\n",
                c.what, fit.ratio, fit.ratio * 256, fit.factor, fit.left, fit.top, c.ratio256, c.left, c.top);
            ++failures;
        }
    }
    if (failures == 0)
        std::printf("all %zu fits as expected\n", std::size(cases));
    return failures == 0 ? 0 : 1;
}
