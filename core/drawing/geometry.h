#pragma once

#include <algorithm>

namespace rt {

struct PointF {
    double x = 0, y = 0;
};

// A rectangle of whole pixels.
struct PixelRect {
    int left = 0, top = 0, width = 0, height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    int right() const { return left + width; } // one past the last column
    int bottom() const { return top + height; } // one past the last row

    PixelRect united(const PixelRect& o) const
    {
        if (empty())
            return o;
        if (o.empty())
            return *this;
        const int l = std::min(left, o.left), t = std::min(top, o.top);
        return { l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t };
    }
    bool operator==(const PixelRect&) const = default;
};

} // namespace rt
