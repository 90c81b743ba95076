// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Circles: the rows of a ring about the circle, each pixel decided exactly.
#include "raster.h"
#include "raster_exact.h"
#include "raster_pattern.h"
#include "raster_pixels.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rt::raster {

using namespace detail;

namespace {

struct Span {
    int y, x0, x1;
};

// A circle's distance from a pixel centre, compared exactly.
class Ring {
public:
    Ring(double cx, double cy, double radius, double halfWidth)
        : cx_(cx), cy_(cy), radius_ { radius, 0 }, outer_(twoSum(radius, halfWidth))
        , inner_(twoSum(radius, -halfWidth)), hollow_(radius > halfWidth)
    {
    }

    bool hollow() const { return hollow_; }
    double outerEstimate() const { return outer_.hi; }

    // The sign of |p - c| - r for the circle of radius r: the outer and inner
    // edges of the ring, or the circle itself.
    int compareOuter(double px, double py) const { return compare(px, py, outer_); }
    int compareInner(double px, double py) const { return compare(px, py, inner_); }
    int compareCircle(double px, double py) const { return compare(px, py, radius_); }

private:
    int compare(double px, double py, Split r) const
    {
        const double dx = px - cx_, dy = py - cy_;
        const double estimate = dx * dx + dy * dy - r.hi * r.hi;
        const double bound = Slack * (dx * dx + dy * dy + r.hi * r.hi);
        if (const int sign = clearSign(estimate, bound))
            return sign;
        return exactDistanceSign(px, py, r);
    }

    int exactDistanceSign(double px, double py, Split r) const
    {
        return exactSign(Square { twoSum(px, -cx_) }, Square { twoSum(py, -cy_) }, Product { -r.hi, r.hi },
            Product { -2 * r.hi, r.lo }, Product { -r.lo, r.lo });
    }

    double cx_, cy_;
    Split radius_, outer_, inner_;
    bool hollow_;
};

// The rows of a ring: the pixels whose centres lie between its inner and
// outer edge, and in a row that the ring crosses without holding a pixel
// centre on one side, the pixel the circle itself crosses it in. Rows 0 to
// height - 1, columns -1 to width.
// Into `spans`, whose memory is used again from ring to ring.
void ringSpans(std::vector<Span>& spans, double cx, double cy, double radius, int width, int height, int penWidth)
{
    spans.clear();
    const Ring ring(cx, cy, radius, penWidth / 2.0);
    const int lo = -1, hi = width;
    const double outer = ring.outerEstimate();
    const double err = Slack * (std::abs(cy) + outer) + 1;
    const int top = clampToInt(std::floor(cy - outer - err), 0, height);
    const int bottom = clampToInt(std::floor(cy + outer + err), -1, height - 1);
    const int middle = clampToInt(std::floor(cx), lo, hi); // the column nearest the centre
    spans.reserve(2 * static_cast<std::size_t>(std::max(0, bottom - top + 1)));
    for (int y = top; y <= bottom; ++y) {
        const double py = y + 0.5;
        if (ring.compareOuter(cx, py) > 0)
            continue; // the ring misses this row
        auto inOuter = [&](int x) { return ring.compareOuter(x + 0.5, py) <= 0; };
        if (!inOuter(middle)) {
            // Narrower than a pixel: the one under the centre, if in range.
            if (middle == std::floor(cx))
                spans.push_back({ y, middle, middle });
            continue;
        }
        const double dy = py - cy;
        const double chord = std::sqrt(std::max(0.0, outer * outer - dy * dy));
        const int left = firstTrue(lo, middle, clampToInt(std::ceil(cx - chord - 0.5), lo, hi), inOuter);
        const int right = firstTrue(middle, hi, clampToInt(std::floor(cx + chord - 0.5), lo, hi) + 1,
                              [&](int x) { return !inOuter(x); })
            - 1;
        auto inHole = [&](int x) { return ring.compareInner(x + 0.5, py) < 0; };
        if (!ring.hollow() || !inHole(middle)) {
            spans.push_back({ y, left, right });
            continue;
        }
        const double inner = radius - penWidth / 2.0;
        const double holeChord = std::sqrt(std::max(0.0, inner * inner - dy * dy));
        const int holeLeft = firstTrue(left, middle, clampToInt(std::ceil(cx - holeChord - 0.5), lo, hi), inHole);
        const int holeRight = firstTrue(middle, right, clampToInt(std::floor(cx + holeChord - 0.5), lo, hi) + 1,
                                  [&](int x) { return !inHole(x); })
            - 1;
        // Where a side holds no pixel centre, the pixel the circle crosses
        // the row in: left or right of the boundary between the two pixels.
        if (left < holeLeft) {
            spans.push_back({ y, left, holeLeft - 1 });
        } else if (left > lo) {
            const int x = ring.compareCircle(left, py) < 0 ? left - 1 : left;
            spans.push_back({ y, x, x });
        }
        if (holeRight < right) {
            spans.push_back({ y, holeRight + 1, right });
        } else if (right < hi) {
            const int x = ring.compareCircle(right + 1, py) <= 0 ? right + 1 : right;
            spans.push_back({ y, x, x });
        }
    }
}

// A run draws the same circles again and again (the vector's circle at every
// step, each point again in white ten steps later); the rows of the last 64
// rings are kept so that they are not worked out anew each time.
class RingCache {
public:
    struct Ring {
        std::vector<Span> spans;
        int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN; // their bounds
    };

    const Ring& get(double cx, double cy, double radius, int penWidth, int width, int height)
    {
        const Key key { cx, cy, radius, penWidth, width, height };
        ++clock_;
        Entry* oldest = &entries_[0];
        for (Entry& e : entries_) {
            if (e.key == key) {
                e.used = clock_;
                return e.ring;
            }
            if (e.used < oldest->used)
                oldest = &e;
        }
        oldest->key = key;
        oldest->used = clock_;
        Ring& ring = oldest->ring;
        ringSpans(ring.spans, cx, cy, radius, width, height, penWidth);
        ring.left = ring.top = INT_MAX;
        ring.right = ring.bottom = INT_MIN;
        for (const Span& s : ring.spans) {
            ring.left = std::min(ring.left, s.x0);
            ring.right = std::max(ring.right, s.x1);
            ring.top = std::min(ring.top, s.y);
            ring.bottom = std::max(ring.bottom, s.y);
        }
        return ring;
    }

private:
    struct Key {
        double cx = 0, cy = 0, radius = -1;
        int penWidth = 0, width = 0, height = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        std::uint64_t used = 0;
        Ring ring;
    };
    std::array<Entry, 64> entries_; // the least recently used one gives way
    std::uint64_t clock_ = 0;
};

// The ring's rows in ink, the pattern measured along the circle of radius r.
template <class Pixels>
PixelRect ringInto(Pixels& pixels, const RingCache::Ring& ring, const Pattern& pattern, PointF centre, double r)
{
    if (pattern.solid() && pixels.inside(ring.left, ring.right, ring.top, ring.bottom)) {
        for (const Span& s : ring.spans)
            pixels.runInside(s.y, s.x0, s.x1);
        return pixels.touched();
    }
    for (const Span& s : ring.spans) {
        if (pattern.solid()) {
            pixels.run(s.y, s.x0, s.x1);
            continue;
        }
        for (int x = s.x0; x <= s.x1; ++x) {
            const double along = std::atan2(centre.y - (s.y + 0.5), x + 0.5 - centre.x) * r;
            if (pattern.on(along))
                pixels.set(x, s.y);
        }
    }
    return pixels.touched();
}


} // namespace

PixelRect circle(Image& image, PointF centre, double radius, const Pen& pen)
{
    if (pen.style == StyleTransparent || !finite(centre) || !std::isfinite(radius))
        return {};
    const int width = drawnWidth(pen);
    const Pattern pattern(pen.style, width);
    const double r = std::abs(radius);
    thread_local RingCache cache;
    const RingCache::Ring& ring = cache.get(centre.x, centre.y, r, width, image.width(), image.height());
    return withPixels(image, pen.colour, [&](auto& pixels) { return ringInto(pixels, ring, pattern, centre, r); });
}

} // namespace rt::raster
