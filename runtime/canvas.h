#pragma once

#include "core/drawing/picture.h"
#include "surface.h"

#include <QImage>
#include <QRect>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace rt {

class Dispatcher;

// The drawing surface of a window: the pen settings, and its Picture (see
// core/drawing/picture.h) that every Line and Circle paints into and that the
// window shows under its controls.
//
// What is drawn while a handler runs reaches the screen on a fixed beat of
// PresentInterval, without the handler ever returning to the event loop: at
// the first shape drawn once a beat is due, the part of the window that
// changed is repainted and the window system is served (see
// Dispatcher::serveWindowSystem). What is drawn outside a handler is shown on
// the next paint.
class Canvas : public Surface {
public:
    using Clock = std::chrono::steady_clock;

    // The beat of presents while a handler keeps drawing: 83 a second, so
    // that no refresh of a 60 Hz display goes without the latest drawing,
    // with room for a present that the display server takes a few
    // milliseconds longer to show (a large one, or a busy machine).
    static constexpr std::chrono::milliseconds PresentInterval { 12 };

    Canvas(QWidget* target, QSize size, QColor background, Dispatcher& dispatcher, std::function<QColor()> penColor);

    void ScaleMode(std::int16_t mode) override;
    void DrawWidth(std::int16_t width) override;
    void DrawStyle(std::int16_t style) override;
    void Line(float x1, float y1, float x2, float y2, std::optional<Color> color = std::nullopt) override;
    void Circle(float x, float y, float radius, std::optional<Color> color = std::nullopt) override;

    std::int16_t scaleMode() const { return scaleMode_; }
    std::int16_t drawWidth() const { return drawWidth_; }
    std::int16_t drawStyle() const { return drawStyle_; }

    // Pixels of the window per unit of the current scale mode.
    double scale() const { return scaleMode_ == ScaleTwips ? 1.0 / 15.0 : 1.0; }

    const Picture& picture() const { return picture_; }
    double devicePixelRatio() const { return picture_.devicePixelRatio(); }

    // Makes the picture fit a screen of another device pixel ratio; what was
    // drawn is kept, each pixel repeated or left out (sharp rather than
    // blurred), until the next run draws it anew.
    void setDevicePixelRatio(double ratio);

    // Repaints the part of the window that changed since the last present,
    // synchronously.
    void present();

private:
    raster::Pen pen(std::optional<Color> color, const char* operation) const;
    void presentIfDue();
    void drawn();

    QWidget* target_;
    Dispatcher& dispatcher_;
    std::function<QColor()> penColor_;
    Picture picture_;
    std::int16_t scaleMode_ = ScaleTwips;
    std::int16_t drawWidth_ = 1;
    std::int16_t drawStyle_ = StyleSolid;
    Clock::time_point nextPresent_;
};

QRect toQRect(const PixelRect& r);
PixelRect toPixelRect(const QRect& r);

// coveringPixels (core/drawing/geometry.h) of a QRect.
QRect coveringPixels(const QRect& pixels, double factor);

// The colour a Color value stands for; raises RuntimeError for `operation`
// when the value is not a 24-bit colour.
QColor toQColor(Color color, const char* operation);

} // namespace rt
