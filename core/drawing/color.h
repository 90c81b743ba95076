// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace rt {

// A colour as 0xRRGGBB: red * 65536 + green * 256 + blue. Handlers, layout
// tables and pens give 24 bits; a picture keeps its colours opaque, with
// 0xFF in the top byte (0xAARRGGBB, as Qt's QRgb).
using Color = std::uint32_t;

// Builds a colour from its three components, each 0 to 255.
constexpr Color RGB(int red, int green, int blue)
{
    return static_cast<Color>(red & 0xFF) << 16 | static_cast<Color>(green & 0xFF) << 8
        | static_cast<Color>(blue & 0xFF);
}

constexpr int redOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int greenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(Color c) { return static_cast<int>(c & 0xFF); }

} // namespace rt
