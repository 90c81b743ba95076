// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The line rasteriser as it was before wide pens were drawn as runs: every
// pixel of the line stamps the pen's whole block, pixel by pixel. Kept only
// to check the rasteriser against it.
#include "reference_raster.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace reference {

using rt::Image;
using rt::PixelRect;
using rt::PointF;
using rt::Color;
using rt::raster::Pen;

namespace {

// On and off lengths of the patterned styles, in pixels at width 1.
constexpr int dash[] = { 6, 2 };
constexpr int dot[] = { 1, 2 };
constexpr int dashDot[] = { 6, 2, 1, 2 };
constexpr int dashDotDot[] = { 6, 2, 1, 2, 1, 2 };

std::span<const int> patternOf(std::int16_t style)
{
    switch (style) {
    case rt::StyleDash: return dash;
    case rt::StyleDot: return dot;
    case rt::StyleDashDot: return dashDot;
    case rt::StyleDashDotDot: return dashDotDot;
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

struct Offset {
    int x, y;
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
    Offset offset(int i) const { return offsets_[i]; }

private:
    // Widths beyond 16 are drawn as 16: wider pens would only ever be blots.
    Offset offsets_[16 * 16];
    int count_ = 0;
};

// Writes the pen's colour, opaque, into a 32-bit image, pixel by pixel.
class Pixels {
public:
    Pixels(Image& image, Color colour) : image_(image), colour_(colour | 0xFF000000u) { }

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    void set(int x, int y)
    {
        if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
            return;
        image_.rgbRow(y)[x] = colour_;
        touched_ = touched_.united({ x, y, 1, 1 });
    }

    PixelRect touched() const { return touched_; }

private:
    Image& image_;
    Color colour_;
    PixelRect touched_;
};

// --- exact decisions -----------------------------------------------------
//
// Any coordinate a float can hold may reach the rasteriser, and far ones
// cannot be subtracted in double: at 1e19 a double's step is 2048 pixels.
// So every decision about a pixel (is this centre above the line, inside
// the circle?) is the sign of a small polynomial in the coordinates, taken
// from a plain double estimate when that is clearly away from zero and
// otherwise from the same polynomial written as a sum of doubles without
// rounding (two-sum and fused multiply-add splits) and summed exactly.
// That holds while no product overflows, far beyond the range of a float;
// past it the answers are merely safe.

struct Split {
    double hi, lo; // hi + lo exactly
};

Split twoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return { s, (a - (s - bb)) + (b - bb) };
}

Split twoProduct(double a, double b)
{
    const double p = a * b;
    return { p, std::fma(a, b, -p) };
}

// A sum of doubles whose sign is found without rounding.
class ExactSum {
public:
    void add(Split s)
    {
        terms_[count_++] = s.hi;
        terms_[count_++] = s.lo;
    }
    void addProduct(double a, double b) { add(twoProduct(a, b)); }
    // (hi + lo)^2 exactly, as three products.
    void addSquare(Split s)
    {
        addProduct(s.hi, s.hi);
        addProduct(2 * s.hi, s.lo);
        addProduct(s.lo, s.lo);
    }

    int sign() const
    {
        // Grows a nonoverlapping expansion term by term (Shewchuk); its
        // largest component, the last, carries the sign of the sum.
        std::array<double, Capacity> e;
        int n = 0;
        for (int t = 0; t < count_; ++t) {
            double q = terms_[t];
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const Split s = twoSum(q, e[i]);
                if (s.lo != 0)
                    e[m++] = s.lo;
                q = s.hi;
            }
            if (q != 0)
                e[m++] = q;
            n = m;
        }
        return n == 0 ? 0 : e[n - 1] > 0 ? 1 : -1;
    }

private:
    static constexpr int Capacity = 18;
    std::array<double, Capacity> terms_;
    int count_ = 0;
};

// The sign of an estimate whose error is at most `bound`, or 0 when that
// cannot tell.
int clearSign(double estimate, double bound)
{
    if (estimate > bound)
        return 1;
    if (estimate < -bound)
        return -1;
    return 0;
}

// Margin of error of the estimates below, relative to the sum of the
// magnitudes of their terms: a few roundings' worth, and then some.
constexpr double Slack = 16 * DBL_EPSILON;

// A whole-numbered double as an int within [lo, hi], NaN going to lo; safe
// for any double, where a plain conversion of one out of range is not.
int clampToInt(double value, int lo, int hi)
{
    if (!(value > lo))
        return lo;
    if (!(value < hi))
        return hi;
    return static_cast<int>(value);
}

// The first integer in [lo, hi] where `pred` holds, pred being false and
// then true along [lo, hi]; hi + 1 when it never holds. `guess` is tried
// first, then its neighbour, before halving.
template <class Pred> int firstTrue(int lo, int hi, int guess, Pred pred)
{
    if (lo > hi)
        return hi + 1;
    guess = std::clamp(guess, lo, hi);
    const bool atGuess = pred(guess);
    if (atGuess && (guess == lo || !pred(guess - 1)))
        return guess;
    if (!atGuess && guess < hi && pred(guess + 1))
        return guess + 1;
    int a = atGuess ? lo : guess + 1, b = atGuess ? guess : hi + 1; // answer in [a, b]
    while (a < b) {
        const int mid = a + (b - a) / 2;
        if (pred(mid))
            b = mid;
        else
            a = mid + 1;
    }
    return a;
}

// --- lines ----------------------------------------------------------------

// A segment seen along its major axis u, the one along which it goes at
// least as far as along the other, v.
class Segment {
public:
    Segment(double au, double av, double bu, double bv)
        : au_(au), av_(av), bu_(bu), bv_(bv), du_(twoSum(bu, -au)), dv_(twoSum(bv, -av))
        , c1_(twoProduct(av, bu)), c2_(twoProduct(-au, bv))
    {
    }

    // Whether the segment's v at u = `u` is at least `j`: the sign of
    // (v(u) - j) * Du = av * bu - au * bv - j * Du + u * Dv.
    bool reaches(double u, double j) const
    {
        const double t3 = -j * du_.hi, t4 = u * dv_.hi;
        const double estimate = c_ + t3 + t4;
        int sign = clearSign(estimate, Slack * (cMagnitude_ + std::abs(t3) + std::abs(t4)));
        if (sign == 0)
            sign = exactSign(u, j);
        return du_.hi > 0 ? sign >= 0 : sign <= 0;
    }

    // Whether v grows (1), shrinks (-1) or stays (0) as u grows.
    int slope() const { return dv_.hi == 0 ? 0 : (dv_.hi > 0) == (du_.hi > 0) ? 1 : -1; }

    // A first guess at the v of the pixel row at u; good near the ends.
    double guessRow(double u) const
    {
        const double fromA = av_ + (u - au_) * (dv_.hi / du_.hi);
        return std::floor(std::abs(u - au_) <= std::abs(u - bu_) ? fromA : bv_ + (u - bu_) * (dv_.hi / du_.hi));
    }

private:
    int exactSign(double u, double j) const
    {
        ExactSum sum;
        sum.add(c1_);
        sum.add(c2_);
        sum.addProduct(-j, du_.hi);
        sum.addProduct(-j, du_.lo);
        sum.addProduct(u, dv_.hi);
        sum.addProduct(u, dv_.lo);
        return sum.sign();
    }

    double au_, av_, bu_, bv_;
    Split du_, dv_, c1_, c2_;
    double c_ = c1_.hi + c2_.hi, cMagnitude_ = std::abs(c1_.hi) + std::abs(c2_.hi);
};

// Whether |to - from| along x is at least as long as along y, exactly.
bool goesFurtherAlongX(PointF from, PointF to)
{
    const Split dx = twoSum(to.x, -from.x), dy = twoSum(to.y, -from.y);
    const double sx = dx.hi < 0 ? -1 : 1, sy = dy.hi < 0 ? -1 : 1;
    ExactSum sum;
    sum.add({ sx * dx.hi, sx * dx.lo });
    sum.add({ -sy * dy.hi, -sy * dy.lo });
    return sum.sign() >= 0;
}

bool finite(PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }

int widthOf(const Pen& pen) { return std::clamp(pen.width, 1, 16); }

PixelRect lineInto(Pixels& pixels, PointF from, PointF to, const Pen& pen)
{
    const int width = widthOf(pen);
    const Pattern pattern(pen.style, width, width - 1);
    const Stamp stamp(width);

    // The end pixels hold the end points; between them the line has one
    // pixel per step along its major axis u, the one holding the point of
    // the line at the middle of that step. Only the pixels of the u and v
    // that the stamp can carry into the image are worked out, each with
    // exact decisions, so a line drawn in part is the same pixels as that
    // line drawn whole.
    const bool alongX = goesFurtherAlongX(from, to);
    const double au = alongX ? from.x : from.y, av = alongX ? from.y : from.x;
    const double bu = alongX ? to.x : to.y, bv = alongX ? to.y : to.x;
    const int uExtent = alongX ? pixels.width() : pixels.height();
    const int vExtent = alongX ? pixels.height() : pixels.width();
    const int reach = width; // no stamp reaches further from its pixel
    const int uLo = -reach, uHi = uExtent - 1 + reach, vLo = -reach, vHi = vExtent - 1 + reach;

    const double A = std::floor(au), B = std::floor(bu);
    const double direction = B >= A ? 1 : -1;
    // Steps from the start pixel to u, within one period of the pattern:
    // reduced before subtracting, as u - A may be no double at all.
    auto phase = [&](double u) {
        const double period = pattern.period();
        return period == 0 ? 0.0 : direction * (std::fmod(u, period) - std::fmod(A, period));
    };
    auto plot = [&](double u, double v) {
        if (!(u >= uLo && u <= uHi && v >= vLo && v <= vHi) || !pattern.on(phase(u)))
            return;
        const int iu = static_cast<int>(u), iv = static_cast<int>(v);
        const int x = alongX ? iu : iv, y = alongX ? iv : iu;
        for (int i = 0; i < stamp.count(); ++i)
            pixels.set(x + stamp.offset(i).x, y + stamp.offset(i).y);
    };

    plot(A, std::floor(av));
    if (B == A && std::floor(bv) == std::floor(av))
        return pixels.touched();
    plot(B, std::floor(bv));

    const double first = std::max(std::min(A, B) + 1, double(uLo)), last = std::min(std::max(A, B) - 1, double(uHi));
    if (first > last)
        return pixels.touched();
    const Segment segment(au, av, bu, bv);
    const int slope = segment.slope(); // the walk goes towards greater u
    bool known = false; // whether `row` is the row at the previous u
    int row = 0;
    for (int u = static_cast<int>(first); u <= static_cast<int>(last); ++u) {
        const double middle = u + 0.5;
        auto reaches = [&](int j) { return segment.reaches(middle, j); };
        if (known) {
            // At most one pixel further than at the step before, and only
            // ever the same way.
            if (slope > 0 && reaches(row + 1))
                ++row;
            else if (slope < 0 && !reaches(row))
                --row;
            known = row >= vLo && row <= vHi;
        } else if (reaches(vLo) && !reaches(vHi + 1)) {
            const int guess = clampToInt(segment.guessRow(middle), vLo, vHi);
            // The last j that the line reaches.
            row = firstTrue(vLo, vHi, guess + 1, [&](int j) { return !reaches(j); }) - 1;
            known = true;
        }
        if (known)
            plot(u, row);
    }
    return pixels.touched();
}

} // namespace

PixelRect line(Image& image, PointF from, PointF to, const Pen& pen)
{
    if (pen.style == rt::StyleTransparent || !finite(from) || !finite(to))
        return {};
    Pixels pixels(image, pen.colour);
    return lineInto(pixels, from, to, pen);
}

} // namespace reference
