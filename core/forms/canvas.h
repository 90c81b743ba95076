// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/drawing/color.h"
#include "core/drawing/picture.h"
#include "core/drawing/surface.h"
#include "core/forms/form_layout.h"
#include "core/forms/frame_clock.h"

#include <cstdint>
#include <optional>

namespace rt {

// Raises RuntimeError for `operation` when `color` is not a 24-bit colour.
void checkColor(Color color, const char* operation);

// The persistent drawing surface of a form: the pen's settings, and the
// picture that every Line and Circle paints into and that the form's view
// shows under its controls. The picture holds the window's device pixels,
// so shapes stay sharp on a scaled screen. Each shape is reported to the
// watch it is given (the frame clock, which decides when what was drawn is
// shown), and the picture keeps the rectangle it changed until it is taken.
class Canvas : public Surface {
public:
    // A picture of `width` x `height` pixels of the window.
    Canvas(int width, int height, Color background, double devicePixelRatio, ShapeWatch& watch);

    void ScaleMode(std::int16_t mode) override;
    void DrawWidth(std::int16_t width) override;
    void DrawStyle(std::int16_t style) override;
    void Line(float x1, float y1, float x2, float y2, std::optional<Color> color = std::nullopt) override;
    void Circle(float x, float y, float radius, std::optional<Color> color = std::nullopt) override;

    std::int16_t scaleMode() const { return scaleMode_; }
    std::int16_t drawWidth() const { return drawWidth_; }
    std::int16_t drawStyle() const { return drawStyle_; }

    // Pixels of the window per unit of the current scale mode.
    double scale() const { return scaleMode_ == ScaleTwips ? 1.0 / TwipsPerPixel : 1.0; }

    const Picture& picture() const { return picture_; }
    double devicePixelRatio() const { return picture_.devicePixelRatio(); }
    // Makes the picture fit a screen of another device pixel ratio; what was
    // drawn is kept, each pixel repeated or left out (sharp rather than
    // blurred), until the next run draws it anew.
    void setDevicePixelRatio(double ratio);

    // The pen colour of shapes drawn without one.
    Color foreColor() const { return foreColor_; }
    void setForeColor(Color color);

    bool hasDirty() const { return picture_.hasDirty(); }
    // The part of the window (in its pixels) changed since it was last taken.
    PixelRect takeDirty() { return picture_.takeDirty(); }
    // The same, as a few rectangles apart (Picture::takeDirtyParts).
    std::vector<PixelRect> takeDirtyParts() { return picture_.takeDirtyParts(); }

private:
    raster::Pen pen(std::optional<Color> color, const char* operation) const;

    ShapeWatch& watch_;
    Picture picture_;
    Color foreColor_ = 0;
    std::int16_t scaleMode_ = ScaleTwips;
    std::int16_t drawWidth_ = 1;
    std::int16_t drawStyle_ = StyleSolid;
};

} // namespace rt
