// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pen.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace rt::raster::detail {

// On and off lengths of the patterned styles, in pixels at width 1.
inline constexpr int dash[] = { 6, 2 };
inline constexpr int dot[] = { 1, 2 };
inline constexpr int dashDot[] = { 6, 2, 1, 2 };
inline constexpr int dashDotDot[] = { 6, 2, 1, 2, 1, 2 };

inline std::span<const int> patternOf(std::int16_t style)
{
    switch (style) {
    case StyleDash: return dash;
    case StyleDot: return dot;
    case StyleDashDot: return dashDot;
    case StyleDashDotDot: return dashDotDot;
    default: return {};
    }
}

// Whether the pen puts ink at `distance` pixels along the shape. The
// lengths scale with the pen's width, so that a wider pen (a scaled screen's)
// draws the same pattern, only larger. A line is stamped with the pen at
// each of its pixels, and a stamp reaches `reach` pixels beyond the pixel it
// is centred on: its dashes are that much shorter, its gaps that much longer,
// for the ink to cover the scaled lengths.
class Pattern {
public:
    Pattern(std::int16_t style, int width, int reach = 0) : lengths_(patternOf(style)), scale_(width), reach_(reach)
    {
        for (int l : lengths_)
            period_ += l * scale_;
    }

    bool solid() const { return lengths_.empty(); }
    // Pixels from one start of the pattern to the next; 0 when solid.
    double period() const { return period_; }

    bool on(double distance) const
    {
        if (solid())
            return true;
        double at = std::fmod(distance, period_);
        if (at < 0)
            at += period_;
        for (std::size_t i = 0; i < lengths_.size(); ++i) {
            const bool ink = i % 2 == 0;
            const int length = lengths_[i] * scale_;
            at -= ink ? length - reach_ : length + reach_; // reach_ < scale_: a dash keeps a pixel at least
            if (at < 0)
                return ink;
        }
        return false;
    }

private:
    std::span<const int> lengths_;
    int scale_;
    int reach_;
    double period_ = 0;
};

} // namespace rt::raster::detail
