// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/drawing/color.h"
#include "core/drawing/pen.h"

#include <cstdint>
#include <optional>

namespace rt {

// Scale modes a window understands: the unit of drawing coordinates and of
// control positions set at run time.
enum ScaleModeValue : std::int16_t {
    ScaleTwips = 1,
    ScalePixels = 3,
};

// What handlers draw on: a window's pen settings and its two shapes.
// Coordinates and radii are single-precision floats in the current scale
// mode. A shape drawn without a colour uses the pen colour, which is the
// window's foreground colour. An invalid value raises RuntimeError.
class Surface {
public:
    virtual ~Surface() = default;

    virtual void ScaleMode(std::int16_t mode) = 0;
    virtual void DrawWidth(std::int16_t width) = 0;
    virtual void DrawStyle(std::int16_t style) = 0;
    virtual void Line(float x1, float y1, float x2, float y2, std::optional<Color> color = std::nullopt) = 0;
    virtual void Circle(float x, float y, float radius, std::optional<Color> color = std::nullopt) = 0;
};

} // namespace rt
