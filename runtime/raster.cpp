#include "raster.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

namespace rt::raster {

namespace {

// On and off lengths of the patterned styles, in pixels at width 1.
constexpr int dash[] = { 6, 2 };
constexpr int dot[] = { 1, 2 };
constexpr int dashDot[] = { 6, 2, 1, 2 };
constexpr int dashDotDot[] = { 6, 2, 1, 2, 1, 2 };

std::span<const int> patternOf(std::int16_t style)
{
    switch (style) {
    case 1: return dash;
    case 2: return dot;
    case 3: return dashDot;
    case 4: return dashDotDot;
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

// The pixels a pen of `width` covers about one pixel of a line.
class Stamp {
public:
    explicit Stamp(int width)
    {
        const int lo = -(width - 1) / 2;
        const double centre = lo + (width - 1) / 2.0;
        const double reach = width / 2.0;
        for (int dy = lo; dy < lo + width; ++dy)
            for (int dx = lo; dx < lo + width; ++dx)
                if (width < 4 || (dx - centre) * (dx - centre) + (dy - centre) * (dy - centre) <= reach * reach)
                    offsets_[count_++] = { dx, dy };
    }

    int count() const { return count_; }
    QPoint offset(int i) const { return offsets_[i]; }

private:
    // Widths beyond 16 are drawn as 16: wider pens would only ever be blots.
    QPoint offsets_[16 * 16];
    int count_ = 0;
};

class Pixels {
public:
    explicit Pixels(QImage& image)
        : bits_(image.bits()) // detaches once, not once a pixel
        , stride_(image.bytesPerLine())
        , width_(image.width())
        , height_(image.height())
    {
    }

    void set(int x, int y, QRgb colour)
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return;
        row(y)[x] = colour;
        touch(x, x, y);
    }

    void run(int y, int x0, int x1, QRgb colour)
    {
        if (y < 0 || y >= height_)
            return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, width_ - 1);
        if (x0 > x1)
            return;
        std::fill(row(y) + x0, row(y) + x1 + 1, colour);
        touch(x0, x1, y);
    }

    QRect touched() const
    {
        return left_ > right_ ? QRect() : QRect(QPoint(left_, top_), QPoint(right_, bottom_));
    }

private:
    QRgb* row(int y) { return reinterpret_cast<QRgb*>(bits_ + static_cast<qsizetype>(y) * stride_); }

    void touch(int x0, int x1, int y)
    {
        left_ = std::min(left_, x0);
        right_ = std::max(right_, x1);
        top_ = std::min(top_, y);
        bottom_ = std::max(bottom_, y);
    }

    uchar* bits_;
    qsizetype stride_;
    int width_, height_;
    int left_ = INT_MAX, right_ = INT_MIN, top_ = INT_MAX, bottom_ = INT_MIN;
};

// Cuts the segment down to the part inside `box` (Liang-Barsky); false when
// nothing of it is inside.
bool clip(QPointF& a, QPointF& b, const QRectF& box)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[] = { -dx, dx, -dy, dy };
    const double q[] = { a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y() };
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = start + t0 * QPointF(dx, dy);
    b = start + t1 * QPointF(dx, dy);
    return true;
}

int widthOf(const Pen& pen) { return std::clamp(pen.width, 1, 16); }

} // namespace

QRect line(QImage& image, QPointF from, QPointF to, const Pen& pen)
{
    const int width = widthOf(pen);
    const Pattern pattern(pen.style, width, width - 1);
    if (pen.style == 5)
        return {};
    // A margin as wide as the pen keeps the stamps of pixels just outside.
    const double margin = width + 1;
    if (!clip(from, to, QRectF(-margin, -margin, image.width() + 2 * margin, image.height() + 2 * margin)))
        return {};

    int x = static_cast<int>(std::floor(from.x())), y = static_cast<int>(std::floor(from.y()));
    const int x1 = static_cast<int>(std::floor(to.x())), y1 = static_cast<int>(std::floor(to.y()));
    const int dx = std::abs(x1 - x), dy = -std::abs(y1 - y);
    const int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
    const Stamp stamp(width);
    Pixels pixels(image);
    for (int step = 0, error = dx + dy;; ++step) {
        if (pattern.on(step)) {
            for (int i = 0; i < stamp.count(); ++i)
                pixels.set(x + stamp.offset(i).x(), y + stamp.offset(i).y(), pen.colour);
        }
        if (x == x1 && y == y1)
            break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    return pixels.touched();
}

namespace {

struct Span {
    int y, x0, x1;
};

// The rows of a ring: the pixels whose centres lie between `inner` and
// `outer` from the centre, clipped to rows 0 to height - 1 and, roughly, to
// columns -2 to width + 2.
std::vector<Span> ringSpans(double cx, double cy, double inner, double outer, int width, int height)
{
    std::vector<Span> spans;
    auto add = [&](int y, double a, double b) {
        a = std::max(a, -2.0);
        b = std::min(b, width + 2.0);
        if (a > b)
            return;
        int x0 = static_cast<int>(std::ceil(a - 0.5));
        int x1 = static_cast<int>(std::floor(b - 0.5));
        if (x0 > x1) // narrower than a pixel: keep the one nearest the middle
            x0 = x1 = static_cast<int>(std::floor((a + b) / 2));
        spans.push_back({ y, x0, x1 });
    };
    const int top = static_cast<int>(std::clamp(std::floor(cy - outer), 0.0, double(height)));
    const int bottom = static_cast<int>(std::clamp(std::floor(cy + outer), -1.0, height - 1.0));
    for (int y = top; y <= bottom; ++y) {
        const double dy = y + 0.5 - cy;
        const double dy2 = dy * dy;
        if (dy2 > outer * outer)
            continue;
        const double xo = std::sqrt(outer * outer - dy2);
        if (dy2 < inner * inner) {
            const double xi = std::sqrt(inner * inner - dy2);
            add(y, cx - xo, cx - xi);
            add(y, cx + xi, cx + xo);
        } else {
            add(y, cx - xo, cx + xo);
        }
    }
    return spans;
}

// A run draws the same circles again and again (the vector's circle at every
// step); the rows of the last few rings are kept so that they are not worked
// out anew each time.
class RingCache {
public:
    const std::vector<Span>& get(double cx, double cy, double inner, double outer, int width, int height)
    {
        const Key key { cx, cy, inner, outer, width, height };
        ++clock_;
        Entry* oldest = &entries_[0];
        for (Entry& e : entries_) {
            if (e.key == key) {
                e.used = clock_;
                return e.spans;
            }
            if (e.used < oldest->used)
                oldest = &e;
        }
        oldest->key = key;
        oldest->used = clock_;
        oldest->spans = ringSpans(cx, cy, inner, outer, width, height);
        return oldest->spans;
    }

private:
    struct Key {
        double cx = 0, cy = 0, inner = -1, outer = -1;
        int width = 0, height = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        std::uint64_t used = 0;
        std::vector<Span> spans;
    };
    std::array<Entry, 8> entries_; // the least recently used one gives way
    std::uint64_t clock_ = 0;
};

} // namespace

QRect circle(QImage& image, QPointF centre, double radius, const Pen& pen)
{
    if (pen.style == 5)
        return {};
    const int width = widthOf(pen);
    const Pattern pattern(pen.style, width);
    const double r = std::abs(radius);
    const double outer = r + width / 2.0;
    const double inner = std::max(0.0, r - width / 2.0);
    thread_local RingCache cache;
    const std::vector<Span>& spans = cache.get(centre.x(), centre.y(), inner, outer, image.width(), image.height());

    Pixels pixels(image);
    for (const Span& s : spans) {
        if (pattern.solid()) {
            pixels.run(s.y, s.x0, s.x1, pen.colour);
            continue;
        }
        for (int x = s.x0; x <= s.x1; ++x) {
            const double along = std::atan2(centre.y() - (s.y + 0.5), x + 0.5 - centre.x()) * r;
            if (pattern.on(along))
                pixels.set(x, s.y, pen.colour);
        }
    }
    return pixels.touched();
}

} // namespace rt::raster
