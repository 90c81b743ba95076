// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the shapes are, stated pixel by pixel:
//
// - A point (x, y) lies in the pixel (i, j) whose square [i, i+1) x [j, j+1)
//   holds it.
// - A thin line goes along its major axis u, the one along which it goes at
//   least as far as along the other, v (x when both are alike). Its pixels
//   are the pixels of its two ends and, for each whole u strictly between
//   theirs, the pixel holding the line's point at u + 1/2.
// - A pen w pixels wide (1 to 16) puts a w x w block about each of those
//   pixels, offsets -(w-1)/2 (rounded towards 0) to w/2 on both axes; from
//   w = 4 on the block is round: only the offsets whose centres lie within
//   w/2 of the block's centre.
// - A patterned line inks the block about its pixel k steps along u from
//   the first end's pixel when k falls in a dash of the pattern, whose
//   lengths are those of the style times w, each dash w - 1 shorter and each
//   gap w - 1 longer, for the block to carry the ink over the scaled length.
// - A circle inks the pixels whose centres lie within w/2 of it (the disk
//   of radius r + w/2, less the open one of radius r - w/2 when r > w/2). A
//   row that the outer disk crosses but that holds none of its pixel
//   centres inks the pixel under the centre. A row through the hole inks, on
//   a side where no pixel centre lies in the ring, the pixel holding the
//   point where the circle itself crosses the row.
// - A patterned circle inks those pixels whose angle about the centre,
//   counter-clockwise from the right (y down), times r falls in a dash of the
//   style's lengths times w, counted from angle 0 both ways.
//
// Every decision but the pattern along a circle is made with exact dyadic
// rationals: a double is m * 2^e exactly, and sums and products of such
// numbers are again such numbers.

#include "raster_oracle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

namespace oracle {

namespace {

// Base 2^32 digits, least significant first, in room for 1280 bits: the
// largest numbers here, squares of the distance between the largest and
// the smallest float, take some 600.
class Digits {
public:
    static constexpr std::size_t Room = 40;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint32_t operator[](std::size_t i) const { return digits_[i]; }
    std::uint32_t back() const { return digits_[size_ - 1]; }
    void pop_back() { --size_; }
    void push_back(std::uint32_t d)
    {
        if (size_ == Room) {
            std::fprintf(stderr, "oracle: a number too large for its room\n");
            std::abort();
        }
        digits_[size_++] = d;
    }
    void assign(std::size_t n, std::uint32_t d)
    {
        size_ = 0;
        for (std::size_t i = 0; i < n; ++i)
            push_back(d);
    }
    const std::uint32_t* begin() const { return digits_.data(); }
    const std::uint32_t* end() const { return digits_.data() + size_; }

private:
    std::array<std::uint32_t, Room> digits_;
    std::size_t size_ = 0;
};

// A whole number of any size that fits, as a sign and digits without
// leading zeros.
class Integer {
public:
    Integer() = default;
    explicit Integer(std::uint64_t magnitude, bool negative = false)
    {
        for (; magnitude != 0; magnitude >>= 32)
            digits_.push_back(static_cast<std::uint32_t>(magnitude));
        negative_ = negative && !digits_.empty();
    }

    int sign() const { return digits_.empty() ? 0 : negative_ ? -1 : 1; }
    Integer negated() const
    {
        Integer r = *this;
        r.negative_ = !r.negative_ && !r.digits_.empty();
        return r;
    }

    // This times 2^bits.
    Integer shifted(int bits) const
    {
        if (digits_.empty() || bits == 0)
            return *this;
        Integer r;
        r.negative_ = negative_;
        r.digits_.assign(static_cast<std::size_t>(bits / 32), 0);
        const int part = bits % 32;
        std::uint32_t carry = 0;
        for (std::uint32_t d : digits_) {
            r.digits_.push_back(part == 0 ? d : (d << part) | carry);
            carry = part == 0 ? 0 : d >> (32 - part);
        }
        if (carry != 0)
            r.digits_.push_back(carry);
        return r;
    }

    // How many times 2 divides this; 0 for 0.
    int twos() const
    {
        int n = 0;
        for (std::size_t i = 0; i < digits_.size(); ++i, n += 32)
            if (digits_[i] != 0)
                return n + std::countr_zero(digits_[i]);
        return 0;
    }

    // This divided by 2^bits, rounded towards 0.
    Integer shiftedDown(int bits) const
    {
        Integer r;
        r.negative_ = negative_;
        const std::size_t skip = static_cast<std::size_t>(bits / 32);
        const int part = bits % 32;
        for (std::size_t i = skip; i < digits_.size(); ++i) {
            const std::uint64_t pair = digits_[i] | (i + 1 < digits_.size() ? std::uint64_t { digits_[i + 1] } << 32 : 0);
            r.digits_.push_back(static_cast<std::uint32_t>(pair >> part));
        }
        r.trim();
        return r;
    }

    friend Integer operator+(const Integer& a, const Integer& b)
    {
        if (a.negative_ == b.negative_) {
            Integer r = addMagnitudes(a, b);
            r.negative_ = a.negative_ && !r.digits_.empty();
            return r;
        }
        // Opposite signs: the larger magnitude less the smaller.
        const int c = compareMagnitudes(a, b);
        if (c == 0)
            return Integer();
        Integer r = c > 0 ? subtractMagnitudes(a, b) : subtractMagnitudes(b, a);
        r.negative_ = c > 0 ? a.negative_ : b.negative_;
        return r;
    }

    friend Integer operator*(const Integer& a, const Integer& b)
    {
        if (a.digits_.empty() || b.digits_.empty())
            return Integer();
        std::array<std::uint64_t, 2 * Digits::Room + 1> sum {};
        for (std::size_t i = 0; i < a.digits_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.digits_.size(); ++j) {
                const std::uint64_t t = sum[i + j] + std::uint64_t { a.digits_[i] } * b.digits_[j] + carry;
                sum[i + j] = t & 0xFFFFFFFFu;
                carry = t >> 32;
            }
            for (std::size_t k = i + b.digits_.size(); carry != 0; ++k) {
                const std::uint64_t t = sum[k] + carry;
                sum[k] = t & 0xFFFFFFFFu;
                carry = t >> 32;
            }
        }
        Integer r;
        std::size_t top = a.digits_.size() + b.digits_.size();
        while (top > 0 && sum[top - 1] == 0)
            --top;
        for (std::size_t k = 0; k < top; ++k)
            r.digits_.push_back(static_cast<std::uint32_t>(sum[k]));
        r.trim();
        r.negative_ = a.negative_ != b.negative_;
        return r;
    }

    // The remainder of the magnitude divided by `divisor`.
    std::uint32_t magnitudeModulo(std::uint32_t divisor) const
    {
        std::uint64_t rest = 0;
        for (std::size_t i = digits_.size(); i-- > 0;)
            rest = ((rest << 32) | digits_[i]) % divisor;
        return static_cast<std::uint32_t>(rest);
    }

private:
    void trim()
    {
        while (!digits_.empty() && digits_.back() == 0)
            digits_.pop_back();
        if (digits_.empty())
            negative_ = false;
    }

    static int compareMagnitudes(const Integer& a, const Integer& b)
    {
        if (a.digits_.size() != b.digits_.size())
            return a.digits_.size() < b.digits_.size() ? -1 : 1;
        for (std::size_t i = a.digits_.size(); i-- > 0;)
            if (a.digits_[i] != b.digits_[i])
                return a.digits_[i] < b.digits_[i] ? -1 : 1;
        return 0;
    }

    static Integer addMagnitudes(const Integer& a, const Integer& b)
    {
        Integer r;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < std::max(a.digits_.size(), b.digits_.size()); ++i) {
            const std::uint64_t t = carry + (i < a.digits_.size() ? a.digits_[i] : 0) + (i < b.digits_.size() ? b.digits_[i] : 0);
            r.digits_.push_back(static_cast<std::uint32_t>(t));
            carry = t >> 32;
        }
        if (carry != 0)
            r.digits_.push_back(static_cast<std::uint32_t>(carry));
        return r;
    }

    // |a| - |b| for |a| >= |b|.
    static Integer subtractMagnitudes(const Integer& a, const Integer& b)
    {
        Integer r;
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < a.digits_.size(); ++i) {
            std::int64_t t = std::int64_t { a.digits_[i] } - (i < b.digits_.size() ? b.digits_[i] : 0) - borrow;
            borrow = t < 0;
            if (t < 0)
                t += std::int64_t { 1 } << 32;
            r.digits_.push_back(static_cast<std::uint32_t>(t));
        }
        r.trim();
        return r;
    }

    bool negative_ = false;
    Digits digits_;
};

// A dyadic rational, mantissa * 2^exponent, exactly.
class Exact {
public:
    Exact() = default;
    // Any finite double, exactly.
    explicit Exact(double value)
    {
        int e = 0;
        const double fraction = std::frexp(value, &e); // value = fraction * 2^e, 0.5 <= |fraction| < 1
        const double whole = std::ldexp(std::abs(fraction), 64); // a whole number below 2^64
        *this = Exact(Integer(static_cast<std::uint64_t>(whole), value < 0), e - 64);
    }
    static Exact of(long long n) { return Exact(static_cast<double>(n)); } // |n| < 2^53 here

    int sign() const { return mantissa_.sign(); }

    friend Exact operator+(const Exact& a, const Exact& b)
    {
        const int e = std::min(a.exponent_, b.exponent_);
        return Exact(a.mantissa_.shifted(a.exponent_ - e) + b.mantissa_.shifted(b.exponent_ - e), e);
    }
    friend Exact operator-(const Exact& a, const Exact& b) { return a + Exact(b.mantissa_.negated(), b.exponent_); }
    friend Exact operator*(const Exact& a, const Exact& b)
    {
        return Exact(a.mantissa_ * b.mantissa_, a.exponent_ + b.exponent_);
    }
    friend bool operator<(const Exact& a, const Exact& b) { return (a - b).sign() < 0; }
    friend bool operator<=(const Exact& a, const Exact& b) { return (a - b).sign() <= 0; }
    friend bool operator==(const Exact& a, const Exact& b) { return (a - b).sign() == 0; }

    // For a whole number, its remainder modulo `divisor`, 0 to divisor - 1.
    int modulo(int divisor) const
    {
        // A whole number's mantissa holds its factor 2^-exponent, if any.
        const Integer whole = exponent_ >= 0 ? mantissa_.shifted(exponent_) : mantissa_.shiftedDown(-exponent_);
        const int rest = static_cast<int>(whole.magnitudeModulo(static_cast<std::uint32_t>(divisor)));
        return whole.sign() < 0 && rest != 0 ? divisor - rest : rest;
    }

private:
    // Kept with an odd mantissa, as short as it goes.
    Exact(Integer mantissa, int exponent)
    {
        const int twos = mantissa.twos();
        mantissa_ = mantissa.shiftedDown(twos);
        exponent_ = exponent + twos;
    }

    Integer mantissa_;
    int exponent_ = 0;
};

Exact half() { return Exact(0.5); }

// The on and off lengths of each patterned style at width 1; none for a
// solid one.
std::vector<int> dashesOf(std::int16_t style)
{
    switch (style) {
    case rt::StyleDash: return { 6, 2 };
    case rt::StyleDot: return { 1, 2 };
    case rt::StyleDashDot: return { 6, 2, 1, 2 };
    case rt::StyleDashDotDot: return { 6, 2, 1, 2, 1, 2 };
    default: return {};
    }
}

int penWidth(const rt::raster::Pen& pen) { return std::clamp(pen.width, 1, 16); }

bool finite(rt::PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Whether the pixel k steps along a line from its first end's is in a dash.
bool lineInkAt(const Exact& k, std::int16_t style, int w)
{
    const std::vector<int> dashes = dashesOf(style);
    if (dashes.empty())
        return true;
    int period = 0;
    for (int l : dashes)
        period += l * w;
    int at = k.modulo(period);
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        const bool dash = i % 2 == 0;
        const int length = dashes[i] * w + (dash ? -(w - 1) : w - 1);
        if (at < length)
            return dash;
        at -= length;
    }
    return false;
}

// The offsets (dx, dy) of a pen's block about a pixel.
std::vector<std::pair<int, int>> blockOf(int w)
{
    const int first = -((w - 1) / 2), last = first + w - 1;
    const double centre = (first + last) / 2.0; // whole or half: exact
    std::vector<std::pair<int, int>> block;
    for (int dy = first; dy <= last; ++dy)
        for (int dx = first; dx <= last; ++dx) {
            const double ex = dx - centre, ey = dy - centre; // small halves: exact
            if (w < 4 || ex * ex + ey * ey <= (w / 2.0) * (w / 2.0))
                block.push_back({ dx, dy });
        }
    return block;
}

} // namespace

Mask line(int width, int height, rt::PointF from, rt::PointF to, const rt::raster::Pen& pen)
{
    Mask mask(width, height);
    if (pen.style == rt::StyleTransparent || !finite(from) || !finite(to))
        return mask;
    const int w = penWidth(pen);

    const Exact dx = Exact(to.x) - Exact(from.x), dy = Exact(to.y) - Exact(from.y);
    auto magnitude = [](const Exact& e) { return e.sign() < 0 ? Exact() - e : e; };
    const bool alongX = magnitude(dy) <= magnitude(dx);
    const Exact au(alongX ? from.x : from.y), av(alongX ? from.y : from.x);
    const Exact bu(alongX ? to.x : to.y), bv(alongX ? to.y : to.x);
    const Exact du = bu - au, dv = bv - av;
    // The end pixels; floor is exact on doubles.
    const Exact endA(std::floor(alongX ? from.x : from.y)), endB(std::floor(alongX ? to.x : to.y));
    const double rowA = std::floor(alongX ? from.y : from.x), rowB = std::floor(alongX ? to.y : to.x);

    // Whether the line at u = t is at or past v = j: v(t) - j, times du,
    // which has the sign of du.
    auto reaches = [&](const Exact& t, int j) {
        const int s = ((av - Exact::of(j)) * du + (t - au) * dv).sign();
        return du.sign() > 0 ? s >= 0 : s <= 0;
    };

    // The line's pixels within reach of the image, each with its block.
    const int margin = w + 1;
    const int uExtent = alongX ? width : height, vExtent = alongX ? height : width;
    const int vFirst = -margin, vLast = vExtent - 1 + margin;
    const std::vector<std::pair<int, int>> block = blockOf(w);
    auto ink = [&](int u, int v) {
        if (!lineInkAt(magnitude(Exact::of(u) - endA), pen.style, w))
            return;
        for (const auto& [ox, oy] : block)
            mask.set((alongX ? u : v) + ox, (alongX ? v : u) + oy, Ink::Yes);
    };
    for (int u = -margin; u <= uExtent - 1 + margin; ++u) {
        const Exact eu = Exact::of(u);
        if (eu == endA && rowA >= vFirst && rowA <= vLast)
            ink(u, static_cast<int>(rowA));
        if (eu == endB && rowB >= vFirst && rowB <= vLast)
            ink(u, static_cast<int>(rowB));
        const bool between = (endA < eu && eu < endB) || (endB < eu && eu < endA);
        if (!between)
            continue;
        // The row holding the line's point at u + 1/2: the last j it
        // reaches, when that is near the image at all.
        const Exact t = eu + half();
        if (!reaches(t, vFirst) || reaches(t, vLast + 1))
            continue;
        int lo = vFirst, hi = vLast; // reaches(lo), and the answer in [lo, hi]
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (reaches(t, mid))
                lo = mid;
            else
                hi = mid - 1;
        }
        ink(u, lo);
    }
    return mask;
}

Mask circle(int width, int height, rt::PointF centre, double radius, const rt::raster::Pen& pen)
{
    Mask mask(width, height);
    if (pen.style == rt::StyleTransparent || !finite(centre) || !std::isfinite(radius))
        return mask;
    const int w = penWidth(pen);
    const Exact cx(centre.x), cy(centre.y), r(std::abs(radius));
    const Exact halfWidth = Exact::of(w) * half();
    const Exact outer = r + halfWidth, inner = r - halfWidth;
    const bool hollow = halfWidth < r;
    const Exact outer2 = outer * outer, inner2 = inner * inner, r2 = r * r;
    const double near = std::floor(centre.x); // the column whose centre is nearest cx
    // Only columns within the outer radius of the centre, and one more, can
    // own a pixel; the bounds worked out in double, widened for rounding.
    const long double reach = std::abs(static_cast<long double>(radius)) + w;
    const long double slack = 2 + 1e-15L * (std::abs(static_cast<long double>(centre.x)) + reach);
    const int first = static_cast<int>(std::clamp<long double>(std::floor(centre.x - reach - slack), -1, width));
    const int last = static_cast<int>(std::clamp<long double>(std::floor(centre.x + reach + slack), -1, width));

    for (int y = 0; y < height; ++y) {
        const Exact dy = Exact::of(y) + half() - cy, dy2 = dy * dy;
        if (outer2 < dy2)
            continue; // the outer disk misses the row
        auto distance2 = [&](const Exact& px) { return (px - cx) * (px - cx) + dy2; };
        auto inDisk = [&](const Exact& d2) { return d2 <= outer2; };
        auto inHole = [&](const Exact& d2) { return hollow && d2 < inner2; };
        const Exact nearD2 = distance2(Exact(near) + half());
        if (!inDisk(nearD2)) {
            // No pixel centre of the row in the disk: the pixel under the centre.
            if (near >= 0 && near < width)
                mask.set(static_cast<int>(near), y, Ink::Yes);
            continue;
        }
        // Columns first to last, the image's and one beside it on each side
        // at most.
        std::vector<bool> ring(static_cast<std::size_t>(width) + 2);
        auto inRing = [&](int x) { return x >= first && x <= last && ring[static_cast<std::size_t>(x + 1)]; };
        for (int x = first; x <= last; ++x) {
            const Exact d2 = distance2(Exact::of(x) + half());
            ring[static_cast<std::size_t>(x + 1)] = inDisk(d2) && !inHole(d2);
            if (x >= 0 && x < width && inRing(x))
                mask.set(x, y, Ink::Yes);
        }
        if (!inHole(nearD2))
            continue;
        // Through the hole: where a side of the ring holds no pixel centre,
        // the pixel holding the circle's crossing of the row on that side.
        // x is at or before the left crossing when x <= cx and x lies on or
        // outside the circle, and at or before the right one when x <= cx or
        // x lies on or inside it. A side's pixel centres nearest its
        // crossing lie in the columns next to the crossing's.
        std::vector<bool> beforeLeft, beforeRight; // for x = first to last + 1
        for (int x = first; x <= last + 1; ++x) {
            const Exact ex = Exact::of(x), d2 = distance2(ex);
            beforeLeft.push_back(ex <= cx && r2 <= d2);
            beforeRight.push_back(ex <= cx || d2 <= r2);
        }
        for (int x = std::max(first, 0); x <= std::min(last, width - 1); ++x) {
            bool leftHeld = false, rightHeld = false;
            for (int n = x - 1; n <= x + 1; ++n) {
                leftHeld = leftHeld || (n < near && inRing(n));
                rightHeld = rightHeld || (n > near && inRing(n));
            }
            const std::size_t i = static_cast<std::size_t>(x - first);
            if (beforeLeft[i] && !beforeLeft[i + 1] && !leftHeld)
                mask.set(x, y, Ink::Yes);
            if (beforeRight[i] && !beforeRight[i + 1] && !rightHeld)
                mask.set(x, y, Ink::Yes);
        }
    }

    // The pattern, along the circle: measured in long double, so a pixel
    // within rounding of a dash's end may go either way.
    const std::vector<int> dashes = dashesOf(pen.style);
    if (dashes.empty())
        return mask;
    long double period = 0;
    for (int l : dashes)
        period += l * w;
    const long double lr = std::abs(static_cast<long double>(radius));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (mask.at(x, y) != Ink::Yes)
                continue;
            const long double along = std::atan2(static_cast<long double>(centre.y) - (y + 0.5L),
                                          (x + 0.5L) - static_cast<long double>(centre.x))
                * lr;
            const long double tolerance = 1e-9L * (1 + std::abs(along));
            long double at = std::fmod(along, period);
            if (at < 0)
                at += period;
            bool dash = true;
            Ink ink = Ink::No;
            long double start = 0;
            for (int l : dashes) {
                const long double end = start + l * w;
                if (std::abs(at - start) < tolerance || std::abs(at - end) < tolerance || std::abs(at - period) < tolerance)
                    ink = Ink::Either;
                if (ink != Ink::Either && at >= start && at < end)
                    ink = dash ? Ink::Yes : Ink::No;
                start = end;
                dash = !dash;
            }
            mask.set(x, y, ink);
        }
    return mask;
}

} // namespace oracle
