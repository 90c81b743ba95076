// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "color.h"
#include "geometry.h"

#include <algorithm>
#include <cstdint>

namespace rt {

// Pen styles; 0 and 2 are the ones a picture usually needs.
enum DrawStyleValue : std::int16_t {
    StyleSolid = 0,
    StyleDash = 1,
    StyleDot = 2,
    StyleDashDot = 3,
    StyleDashDotDot = 4,
    StyleTransparent = 5,
    StyleInsideSolid = 6,
};

namespace raster {

// How a shape is drawn: pen width in device pixels, style (a DrawStyleValue)
// and colour.
struct Pen {
    int width;
    std::int16_t style;
    Color colour;
};

// Pens wider than this are drawn this wide: wider ones would only ever be
// blots.
inline constexpr int WidestPen = 16;

// The width in pixels a pen is drawn with: 1 to WidestPen.
inline int drawnWidth(const Pen& pen) { return std::clamp(pen.width, 1, WidestPen); }

} // namespace raster

} // namespace rt
