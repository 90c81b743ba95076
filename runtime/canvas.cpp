#include "canvas.h"

#include "dispatcher.h"
#include "runtime_error.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

#include <cmath>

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

QPen Canvas::pen(std::optional<Color> color) const
{
    static constexpr Qt::PenStyle styles[] = {
        Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine
    };
    QPen pen(color ? toQColor(*color, "Color") : penColor_());
    pen.setWidth(drawWidth_);
    pen.setStyle(styles[drawStyle_]);
    // Wide pens end in round caps, as a brush stroke would; dotted and dashed
    // ones keep flat caps so their gaps stay open.
    const bool patterned = drawStyle_ >= StyleDash && drawStyle_ <= StyleDashDotDot;
    pen.setCapStyle(patterned ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void Canvas::Line(float x1, float y1, float x2, float y2, std::optional<Color> color)
{
    const QPen linePen = pen(color);
    const double s = scale();
    const QPointF from(x1 * s, y1 * s);
    const QPointF to(x2 * s, y2 * s);
    {
        QPainter painter(&image_);
        painter.setPen(linePen);
        painter.drawLine(from, to);
    }
    drawn(QRectF(from, to).normalized());
}

void Canvas::Circle(float x, float y, float radius, std::optional<Color> color)
{
    const QPen circlePen = pen(color);
    const double s = scale();
    const QPointF centre(x * s, y * s);
    const double r = std::abs(radius * s);
    {
        QPainter painter(&image_);
        painter.setPen(circlePen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, r, r);
    }
    drawn(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r));
}

void Canvas::drawn(const QRectF& bounds)
{
    const int margin = drawWidth_ + 2;
    dirty_ |= bounds.toAlignedRect().adjusted(-margin, -margin, margin, margin) & image_.rect();
    if (!dispatcher_.busy()) {
        // The event loop is free to paint it.
        target_->update(dirty_);
        dirty_ = QRect();
    } else if (sincePresent_.elapsed() >= PresentIntervalMs) {
        present();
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
