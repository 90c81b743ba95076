// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/forms/form_layout.h"

#include <cmath>
#include <span>
#include <string_view>

namespace rt {

// The installed families that stand in for a font name, best first.
// Liberation Sans and Serif keep the metrics of the classic sans and serif
// faces. DejaVu Serif backs up Liberation Serif for Greek letters it lacks
// (the phi symbol among them).
struct FontSubstitute {
    std::string_view name;
    const char* families[2];
};

inline constexpr FontSubstitute fontSubstitutes[] = {
    { "MS Sans Serif", { "Liberation Sans", "DejaVu Sans" } },
    { "Arial", { "Liberation Sans", "DejaVu Sans" } },
    { "Times New Roman", { "Liberation Serif", "DejaVu Serif" } },
    { "Symbol", { "Liberation Serif", "DejaVu Serif" } },
};

// The substitutes for `name`; empty when it has none.
constexpr std::span<const char* const> substituteFamilies(std::string_view name)
{
    for (const FontSubstitute& s : fontSubstitutes)
        if (s.name == name)
            return s.families;
    return {};
}

// The default font of the window and of controls that set none: the classic
// dialog font, 8 points of the sans face.
inline constexpr FontChoice defaultFontChoice { "MS Sans Serif", 8.25, 400, CharsetAnsi };

// A font's size in pixels at 96 to the inch, so that text keeps its size
// against the pixel-exact layout.
inline int pixelSize(const FontChoice& font) { return static_cast<int>(std::lround(font.points * 96.0 / 72.0)); }

} // namespace rt
