// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/drawing/color.h"
#include "core/drawing/picture.h"
#include "core/drawing/surface.h"
#include "core/forms/form_layout.h"

#include <cstdint>
#include <optional>

namespace rt {

class Form;

// Raises RuntimeError for `operation` when `color` is not a 24-bit colour.
void checkColor(Color color, const char* operation);

// The persistent drawing surface of a form: the pen's settings, and the
// picture that every Line and Circle paints into and that the form's view
// shows under its controls. The picture holds the window's device pixels,
// so shapes stay sharp on a scaled screen. While a handler runs the
// dispatcher's frame clock decides when what was drawn is presented;
// outside one it is shown on the window system's next paint.
class Canvas : public Surface {
public:
    Canvas(Form& form, Color background, double devicePixelRatio);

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

    bool hasDirty() const { return picture_.hasDirty(); }
    // Has the view show the part of the window that changed since the last
    // present (see FormView::present).
    void present(bool atOnce = false);

private:
    raster::Pen pen(std::optional<Color> color, const char* operation) const;
    void drawn(bool changed);

    Form& form_;
    Picture picture_;
    std::int16_t scaleMode_ = ScaleTwips;
    std::int16_t drawWidth_ = 1;
    std::int16_t drawStyle_ = StyleSolid;
};

} // namespace rt
