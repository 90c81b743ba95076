// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/forms/canvas.h"

#include "core/forms/runtime_error.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace rt {

void checkColor(Color color, const char* operation)
{
    if (color > 0xFFFFFF)
        throw RuntimeError(operation, "invalid colour value " + std::to_string(color));
}

namespace {

// How far above a whole number of device pixels a pen's exact width may lie
// and still be drawn that wide.
constexpr double WidthSlack = 1e-6;

void requireFinite(std::initializer_list<float> values, const char* operation)
{
    for (float v : values)
        if (!std::isfinite(v))
            throw RuntimeError(operation, "a coordinate is not a finite number");
}

} // namespace

Canvas::Canvas(int width, int height, Color background, double devicePixelRatio, ShapeWatch& watch)
    : watch_(watch), picture_(width, height, background, devicePixelRatio)
{
}

void Canvas::setForeColor(Color color)
{
    checkColor(color, "ForeColor");
    foreColor_ = color;
}

void Canvas::setDevicePixelRatio(double ratio)
{
    if (ratio == picture_.devicePixelRatio() || !(ratio > 0))
        return;
    picture_.setDevicePixelRatio(ratio);
}

void Canvas::ScaleMode(std::int16_t mode)
{
    if (mode != ScaleTwips && mode != ScalePixels)
        throw RuntimeError("ScaleMode", "unsupported scale mode " + std::to_string(mode));
    scaleMode_ = mode;
}

void Canvas::DrawWidth(std::int16_t width)
{
    if (width < 1)
        throw RuntimeError("DrawWidth", "pen width must be at least 1, not " + std::to_string(width));
    drawWidth_ = width;
}

void Canvas::DrawStyle(std::int16_t style)
{
    if (style < StyleSolid || style > StyleInsideSolid)
        throw RuntimeError("DrawStyle", "unknown pen style " + std::to_string(style));
    drawStyle_ = style;
}

raster::Pen Canvas::pen(std::optional<Color> color, const char* operation) const
{
    if (color)
        checkColor(*color, operation);
    const Color c = color ? *color : foreColor_;
    // A whole number of device pixels, the same all along the shape; the
    // dot and dash patterns scale with it. Rounded up, not to the nearest:
    // lines a pen's width apart, such as rows that fill a band, are then
    // never further apart than they are wide, and leave no row of device
    // pixels between them untouched at a ratio such as 1.28125. A width a
    // hair above a whole number, from the arithmetic, is that number.
    const double exact = drawWidth_ * picture_.devicePixelRatio();
    const int width = std::max(1, static_cast<int>(std::ceil(exact - WidthSlack)));
    return { width, drawStyle_, c };
}

void Canvas::Line(float x1, float y1, float x2, float y2, std::optional<Color> color)
{
    requireFinite({ x1, y1, x2, y2 }, "Line");
    const raster::Pen p = pen(color, "Line");
    watch_.beforeShape();
    const double s = scale() * picture_.devicePixelRatio();
    const bool changed = picture_.line({ x1 * s, y1 * s }, { x2 * s, y2 * s }, p);
    watch_.afterShape(changed);
}

void Canvas::Circle(float x, float y, float radius, std::optional<Color> color)
{
    requireFinite({ x, y, radius }, "Circle");
    const raster::Pen p = pen(color, "Circle");
    watch_.beforeShape();
    const double s = scale() * picture_.devicePixelRatio();
    const bool changed = picture_.circle({ x * s, y * s }, radius * s, p);
    watch_.afterShape(changed);
}

} // namespace rt
