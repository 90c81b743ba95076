// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/recording_surface.h"

namespace rt {

// Each call is recorded before it is handed on, so a call that fails on the
// real surface still shows as the last one attempted.

void RecordingSurface::ScaleMode(std::int16_t mode)
{
    calls_.push_back({ DrawCall::ScaleMode, mode, 0, 0, 0, 0, std::nullopt });
    if (next_)
        next_->ScaleMode(mode);
}

void RecordingSurface::DrawWidth(std::int16_t width)
{
    calls_.push_back({ DrawCall::DrawWidth, width, 0, 0, 0, 0, std::nullopt });
    if (next_)
        next_->DrawWidth(width);
}

void RecordingSurface::DrawStyle(std::int16_t style)
{
    calls_.push_back({ DrawCall::DrawStyle, style, 0, 0, 0, 0, std::nullopt });
    if (next_)
        next_->DrawStyle(style);
}

void RecordingSurface::Line(float x1, float y1, float x2, float y2, std::optional<Color> color)
{
    calls_.push_back({ DrawCall::Line, 0, x1, y1, x2, y2, color });
    if (next_)
        next_->Line(x1, y1, x2, y2, color);
}

void RecordingSurface::Circle(float x, float y, float radius, std::optional<Color> color)
{
    calls_.push_back({ DrawCall::Circle, 0, x, y, radius, 0, color });
    if (next_)
        next_->Circle(x, y, radius, color);
}

} // namespace rt
