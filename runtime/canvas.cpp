#include "canvas.h"

#include "dispatcher.h"
#include "runtime_error.h"

#include <QWidget>

#include <cmath>
#include <initializer_list>

namespace rt {

QColor toQColor(Color color, const char* operation)
{
    if (color > 0xFFFFFF)
        throw RuntimeError(operation, "invalid colour value " + std::to_string(color));
    return QColor(redOf(color), greenOf(color), blueOf(color));
}

Canvas::Canvas(QWidget* target, QSize size, QColor background, const Dispatcher& dispatcher,
    std::function<QColor()> penColor)
    : target_(target)
    , dispatcher_(dispatcher)
    , penColor_(std::move(penColor))
    , image_(size, QImage::Format_RGB32)
{
    image_.fill(background);
    sincePresent_.start();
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
    const QColor c = color ? toQColor(*color, operation) : penColor_();
    return { drawWidth_, drawStyle_, c.rgb() };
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
    const double s = scale();
    drawn(raster::line(image_, QPointF(x1 * s, y1 * s), QPointF(x2 * s, y2 * s), pen(color, "Line")));
}

void Canvas::Circle(float x, float y, float radius, std::optional<Color> color)
{
    requireFinite({ x, y, radius }, "Circle");
    presentIfDue();
    const double s = scale();
    drawn(raster::circle(image_, QPointF(x * s, y * s), radius * s, pen(color, "Circle")));
}

void Canvas::presentIfDue()
{
    // Before the shape, not after it: a handler that pauses between bursts of
    // drawing (the count-down after each animation step) is shown as it
    // stood when it paused, never halfway through its next burst.
    if (dispatcher_.busy() && sincePresent_.elapsed() >= PresentIntervalMs)
        present();
}

void Canvas::drawn(const QRect& pixels)
{
    dirty_ |= pixels;
    if (!dispatcher_.busy()) {
        // The event loop is free to paint it.
        target_->update(dirty_);
        dirty_ = QRect();
    }
}

void Canvas::present()
{
    if (!dirty_.isEmpty() && target_->isVisible())
        target_->repaint(dirty_);
    dirty_ = QRect();
    sincePresent_.restart();
}

} // namespace rt
