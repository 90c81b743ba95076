// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry.h"

#include <algorithm>
#include <cmath>

namespace rt {

// Combines and scales pixel rectangles whose right() and bottom() are the last pixels inside,
// which is why sizes are rebuilt with + 1. Empty input is sorted out first, as its edges would
// otherwise distort the minima and maxima.
PixelRect PixelRect::united(const PixelRect& other) const
{
    if (other.empty())
        return empty() ? PixelRect() : *this;
    if (empty())
        return other;
    const int l = std::min(left, other.left), t = std::min(top, other.top);
    const int r = std::max(right(), other.right()), b = std::max(bottom(), other.bottom());
    return { l, t, r - l + 1, b - t + 1 };
}

PixelRect PixelRect::intersected(const PixelRect& other) const
{
    if (empty() || other.empty())
        return {};
    const int l = std::max(left, other.left), t = std::max(top, other.top);
    const int r = std::min(right(), other.right()), b = std::min(bottom(), other.bottom());
    if (l > r || t > b)
        return {};
    return { l, t, r - l + 1, b - t + 1 };
}

PixelRect coveringPixels(const PixelRect& pixels, double factor)
{
    if (pixels.empty())
        return {};
    // Near edges round down and far edges up, right and bottom here being one past the last pixel.
    // Left 1, width 3 at factor 1.5: floor(1.5) = 1, ceil(4 * 1.5) = 6, so width 5.
    const int left = static_cast<int>(std::floor(pixels.left * factor));
    const int top = static_cast<int>(std::floor(pixels.top * factor));
    const int right = static_cast<int>(std::ceil((pixels.right() + 1) * factor));
    const int bottom = static_cast<int>(std::ceil((pixels.bottom() + 1) * factor));
    if (right <= left || bottom <= top)
        return {};
    return { left, top, right - left, bottom - top };
}

} // namespace rt
