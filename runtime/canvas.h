#pragma once

#include "raster.h"
#include "surface.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRect>

#include <functional>
#include <optional>

class QWidget;

namespace rt {

class Dispatcher;

// The persistent picture of a window: an image that every Line and Circle
// paints into and that the window shows under its controls. What is drawn
// while a handler runs reaches the screen at display rate (whenever a shape
// comes at least PresentIntervalMs after the last present, and when the
// handler returns), without letting the event loop run; what is drawn
// outside a handler is shown on the next paint.
class Canvas : public Surface {
public:
    // Interval between two presents while a handler keeps drawing.
    static constexpr int PresentIntervalMs = 16;

    Canvas(QWidget* target, QSize size, QColor background, const Dispatcher& dispatcher,
        std::function<QColor()> penColor);

    void ScaleMode(std::int16_t mode) override;
    void DrawWidth(std::int16_t width) override;
    void DrawStyle(std::int16_t style) override;
    void Line(float x1, float y1, float x2, float y2, std::optional<Color> color = std::nullopt) override;
    void Circle(float x, float y, float radius, std::optional<Color> color = std::nullopt) override;

    std::int16_t scaleMode() const { return scaleMode_; }
    std::int16_t drawWidth() const { return drawWidth_; }
    std::int16_t drawStyle() const { return drawStyle_; }

    // Pixels per unit of the current scale mode.
    double scale() const { return scaleMode_ == ScaleTwips ? 1.0 / 15.0 : 1.0; }

    const QImage& image() const { return image_; }

    // Repaints the part of the window that changed since the last present,
    // synchronously.
    void present();

private:
    raster::Pen pen(std::optional<Color> color, const char* operation) const;
    void presentIfDue();
    void drawn(const QRect& pixels);

    QWidget* target_;
    const Dispatcher& dispatcher_;
    std::function<QColor()> penColor_;
    QImage image_;
    std::int16_t scaleMode_ = ScaleTwips;
    std::int16_t drawWidth_ = 1;
    std::int16_t drawStyle_ = StyleSolid;
    QRect dirty_;
    QElapsedTimer sincePresent_;
};

// The colour a Color value stands for; raises RuntimeError for `operation`
// when the value is not a 24-bit colour.
QColor toQColor(Color color, const char* operation);

} // namespace rt
