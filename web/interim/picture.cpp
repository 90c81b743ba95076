// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include "../dom.h"

#include "runtime/dispatcher.h"
#include "runtime/raster.h"
#include "runtime/runtime_error.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace web {

namespace {

int covering(int pixels, double ratio) { return static_cast<int>(std::ceil(pixels * ratio)); }

QRgb toRgb(rt::Color c, const char* operation)
{
    if (c > 0xFFFFFF)
        throw rt::RuntimeError(operation, "invalid colour value " + std::to_string(c));
    return 0xFF000000u | static_cast<QRgb>(rt::redOf(c)) << 16 | static_cast<QRgb>(rt::greenOf(c)) << 8
        | static_cast<QRgb>(rt::blueOf(c));
}

void requireFinite(std::initializer_list<float> values, const char* operation)
{
    for (float v : values)
        if (!std::isfinite(v))
            throw rt::RuntimeError(operation, "a coordinate is not a finite number");
}

} // namespace

Picture::Picture(int width, int height, rt::Color background, rt::Dispatcher& dispatcher,
    std::function<rt::Color()> penColor)
    : dispatcher_(dispatcher)
    , penColor_(std::move(penColor))
    , ratio_(web::devicePixelRatio() > 0 ? web::devicePixelRatio() : 1)
    , image_(covering(width, ratio_), covering(height, ratio_), QImage::Format_Indexed8)
{
    image_.setColorCount(1);
    image_.setColor(0, toRgb(background, "BackColor"));
    std::fill_n(image_.bits(), image_.bytesPerLine() * image_.height(), 0);
    sizeCanvas(image_.width(), image_.height());
    dirty_ = QRect(0, 0, image_.width(), image_.height());
    present();
}

void Picture::ScaleMode(std::int16_t mode)
{
    if (mode != rt::ScaleTwips && mode != rt::ScalePixels)
        throw rt::RuntimeError("ScaleMode", "unsupported scale mode " + std::to_string(mode));
    scaleMode_ = mode;
}

void Picture::DrawWidth(std::int16_t width)
{
    if (width < 1)
        throw rt::RuntimeError("DrawWidth", "pen width must be at least 1, not " + std::to_string(width));
    drawWidth_ = width;
}

void Picture::DrawStyle(std::int16_t style)
{
    if (style < rt::StyleSolid || style > rt::StyleInsideSolid)
        throw rt::RuntimeError("DrawStyle", "unknown pen style " + std::to_string(style));
    drawStyle_ = style;
}

void Picture::Line(float x1, float y1, float x2, float y2, std::optional<rt::Color> color)
{
    requireFinite({ x1, y1, x2, y2 }, "Line");
    presentIfDue();
    const int width = std::max(1, static_cast<int>(std::lround(drawWidth_ * ratio_)));
    const rt::raster::Pen pen { width, drawStyle_, toRgb(color ? *color : penColor_(), "Line") };
    const double s = scale() * ratio_;
    drawn(rt::raster::line(image_, QPointF(x1 * s, y1 * s), QPointF(x2 * s, y2 * s), pen));
}

void Picture::Circle(float x, float y, float radius, std::optional<rt::Color> color)
{
    requireFinite({ x, y, radius }, "Circle");
    presentIfDue();
    const int width = std::max(1, static_cast<int>(std::lround(drawWidth_ * ratio_)));
    const rt::raster::Pen pen { width, drawStyle_, toRgb(color ? *color : penColor_(), "Circle") };
    const double s = scale() * ratio_;
    drawn(rt::raster::circle(image_, QPointF(x * s, y * s), radius * s, pen));
}

void Picture::presentIfDue(Clock::time_point now)
{
    // Before the shape, not after it: a handler that pauses between bursts of
    // drawing is shown as it stood when it paused.
    if (!dispatcher_.busy())
        return;
    if (now < nextPresent_)
        return;
    const bool anything = !dirty_.isEmpty();
    present();
    dispatcher_.serveWindowSystem();
    if (!anything) {
        // A handler's first shape is shown at once.
        nextPresent_ = now;
        return;
    }
    nextPresent_ += PresentInterval;
    if (nextPresent_ <= now)
        nextPresent_ = now + PresentInterval;
}

void Picture::drawn(const QRect& devicePixels)
{
    dirty_ |= devicePixels;
    if (!dispatcher_.busy())
        present();
}

void Picture::present()
{
    if (dirty_.isEmpty())
        return;
    const int w = dirty_.width(), h = dirty_.height();
    rgba_.resize(static_cast<std::size_t>(w) * h * 4);
    std::uint8_t* out = rgba_.data();
    for (int y = dirty_.top(); y <= dirty_.bottom(); ++y) {
        for (int x = dirty_.left(); x <= dirty_.right(); ++x) {
            const QRgb p = image_.pixel(x, y);
            *out++ = static_cast<std::uint8_t>(p >> 16);
            *out++ = static_cast<std::uint8_t>(p >> 8);
            *out++ = static_cast<std::uint8_t>(p);
            *out++ = 255;
        }
    }
    putPixels(rgba_.data(), w, dirty_.left(), dirty_.top(), w, h);
    dirty_ = QRect();
}

} // namespace web
