#include "canvas.h"

#include "dispatcher.h"
#include "runtime_error.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace rt {

QColor toQColor(Color color, const char* operation)
{
    if (color > 0xFFFFFF)
        throw RuntimeError(operation, "invalid colour value " + std::to_string(color));
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

QRect toQRect(const PixelRect& r) { return r.empty() ? QRect() : QRect(r.left, r.top, r.width, r.height); }

PixelRect toPixelRect(const QRect& r) { return r.isEmpty() ? PixelRect() : PixelRect { r.left(), r.top(), r.width(), r.height() }; }

QRect coveringPixels(const QRect& pixels, double factor) { return toQRect(coveringPixels(toPixelRect(pixels), factor)); }

Canvas::Canvas(QWidget* target, QSize size, QColor background, Dispatcher& dispatcher, std::function<QColor()> penColor)
    : target_(target)
    , dispatcher_(dispatcher)
    , penColor_(std::move(penColor))
    , picture_(size.width(), size.height(), background.rgb(), target->devicePixelRatioF())
{
}

void Canvas::setDevicePixelRatio(double ratio) { picture_.setDevicePixelRatio(ratio); }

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
    const QColor c = color ? toQColor(*color, operation) : penColor_();
    // A whole number of device pixels, the same all along the shape; the
    // dot and dash patterns scale with it.
    const int width = std::max(1, static_cast<int>(std::lround(drawWidth_ * devicePixelRatio())));
    return { width, drawStyle_, c.rgb() };
}

namespace {

void requireFinite(std::initializer_list<float> values, const char* operation)
{
    for (float v : values)
        if (!std::isfinite(v))
            throw RuntimeError(operation, "a coordinate is not a finite number");
}

} // namespace

void Canvas::Line(float x1, float y1, float x2, float y2, std::optional<Color> color)
{
    requireFinite({ x1, y1, x2, y2 }, "Line");
    presentIfDue();
    const raster::Pen p = pen(color, "Line");
    const double s = scale() * devicePixelRatio();
    if (picture_.line({ x1 * s, y1 * s }, { x2 * s, y2 * s }, p))
        drawn();
}

void Canvas::Circle(float x, float y, float radius, std::optional<Color> color)
{
    requireFinite({ x, y, radius }, "Circle");
    presentIfDue();
    const raster::Pen p = pen(color, "Circle");
    const double s = scale() * devicePixelRatio();
    if (picture_.circle({ x * s, y * s }, radius * s, p))
        drawn();
}

void Canvas::presentIfDue()
{
    // Before the shape, not after it: a handler that pauses between bursts of
    // drawing (the count-down after each animation step) is shown as it
    // stood when it paused, never halfway through its next burst.
    if (!dispatcher_.busy())
        return;
    const Clock::time_point now = Clock::now();
    if (now < nextPresent_)
        return;
    const bool anything = picture_.hasDirty();
    present();
    dispatcher_.serveWindowSystem();
    if (!anything) {
        // Nothing to show yet (a handler's first shape): look again soon
        // rather than a whole beat later.
        nextPresent_ = now + std::chrono::milliseconds(1);
        return;
    }
    // A fixed beat, not an interval restarted after each present, so that
    // the time a present takes does not slow the rate down; a beat missed
    // altogether (a long pause in the handler) starts a new one.
    nextPresent_ += PresentInterval;
    if (nextPresent_ <= now)
        nextPresent_ = now + PresentInterval;
}

void Canvas::drawn()
{
    if (!dispatcher_.busy()) {
        // The event loop is free to paint it.
        target_->update(toQRect(picture_.takeDirty()));
    }
}

void Canvas::present()
{
    const QRect dirty = toQRect(picture_.takeDirty());
    if (!dirty.isEmpty() && target_->isVisible())
        target_->repaint(dirty);
}

} // namespace rt
