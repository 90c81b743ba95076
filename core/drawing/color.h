// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace rt {

// A 24-bit colour as red + 256 * green + 65536 * blue.
using Color = std::uint32_t;

// Builds a colour from its three components, each 0 to 255.
constexpr Color RGB(int red, int green, int blue)
{
    return static_cast<Color>(red & 0xFF) | static_cast<Color>(green & 0xFF) << 8
        | static_cast<Color>(blue & 0xFF) << 16;
}

constexpr int redOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

} // namespace rt
