// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Recorded drawing played back as the canvas draws it on a screen of device
// pixel ratio `ratio`: coordinates in the scale mode's unit, times the ratio;
// pens a whole number of device pixels wide; a shape without a colour in
// `penColour`.

#include "core/drawing/pen.h"
#include "core/forms/form_layout.h"
#include "tests/recording_surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace test {

// Calls line(from, to, pen) and circle(centre, radius, pen) for each shape.
template <class Line, class Circle>
void replay(const std::vector<rt::DrawCall>& calls, double ratio, rt::Color penColour, Line line, Circle circle)
{
    std::int16_t scaleMode = rt::ScaleTwips, width = 1, style = rt::StyleSolid;
    for (const rt::DrawCall& call : calls) {
        const double s = (scaleMode == rt::ScaleTwips ? 1.0 / rt::TwipsPerPixel : 1.0) * ratio;
        const rt::raster::Pen pen { std::max(1, static_cast<int>(std::lround(width * ratio))), style,
            call.color ? *call.color : penColour };
        switch (call.kind) {
        case rt::DrawCall::ScaleMode: scaleMode = call.value; break;
        case rt::DrawCall::DrawWidth: width = call.value; break;
        case rt::DrawCall::DrawStyle: style = call.value; break;
        case rt::DrawCall::Line: line(rt::PointF { call.a * s, call.b * s }, rt::PointF { call.c * s, call.d * s }, pen); break;
        case rt::DrawCall::Circle: circle(rt::PointF { call.a * s, call.b * s }, call.c * s, pen); break;
        }
    }
}

} // namespace test
