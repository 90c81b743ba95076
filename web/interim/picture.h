// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Interim: the page's picture, until the toolkit-free picture of the core
// takes its place. It holds the window's device pixels as the desktop's
// canvas does (8 bits with a colour table until the 257th colour, then 32),
// draws through the desktop's rasteriser, and decides when drawing reaches
// the page: on a fixed beat while a handler runs, at once otherwise.

#include "runtime/surface.h"

#include <QImage>

#include <chrono>
#include <functional>
#include <vector>

namespace rt {
class Dispatcher;
}

namespace web {

class Picture : public rt::Surface {
public:
    using Clock = std::chrono::steady_clock;

    // How often a running handler's drawing is shown and the browser served.
    static constexpr std::chrono::milliseconds PresentInterval { 16 };

    Picture(int width, int height, rt::Color background, rt::Dispatcher& dispatcher,
        std::function<rt::Color()> penColor);

    void ScaleMode(std::int16_t mode) override;
    void DrawWidth(std::int16_t width) override;
    void DrawStyle(std::int16_t style) override;
    void Line(float x1, float y1, float x2, float y2, std::optional<rt::Color> color = std::nullopt) override;
    void Circle(float x, float y, float radius, std::optional<rt::Color> color = std::nullopt) override;

    double scale() const { return scaleMode_ == rt::ScaleTwips ? 1.0 / 15.0 : 1.0; }
    double devicePixelRatio() const { return ratio_; }
    const QImage& image() const { return image_; }

    // Shows what changed since the last present on the page's canvas.
    void present();
    // While a handler runs and a beat is due: shows the drawing and lets the
    // browser run. Called before each shape, and while a count-down waits.
    void presentIfDue() { presentIfDue(Clock::now()); }
    void presentIfDue(Clock::time_point now);

private:
    void drawn(const QRect& devicePixels);

    rt::Dispatcher& dispatcher_;
    std::function<rt::Color()> penColor_;
    double ratio_;
    QImage image_;
    std::int16_t scaleMode_ = rt::ScaleTwips;
    std::int16_t drawWidth_ = 1;
    std::int16_t drawStyle_ = rt::StyleSolid;
    QRect dirty_; // device pixels
    Clock::time_point nextPresent_;
    std::vector<std::uint8_t> rgba_;
};

} // namespace web
