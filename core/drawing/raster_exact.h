// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "geometry.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>

namespace rt::raster::detail {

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

    static constexpr std::size_t terms = 2; // as a part of an exact sum
    double* write(double* out) const
    {
        *out++ = hi;
        *out++ = lo;
        return out;
    }
};

inline Split twoSum(double a, double b)
{
    const double s = a + b;
    const double bb = s - a;
    return { s, (a - (s - bb)) + (b - bb) };
}

inline Split twoProduct(double a, double b)
{
    const double p = a * b;
    return { p, std::fma(a, b, -p) };
}

// The terms of an exact sum: a Split as its two doubles, a product of two
// doubles and the square of a Split as the doubles that make them up without
// rounding. Each says how many doubles it is, so that a sum's room is counted
// when it is compiled.
struct Product {
    double a, b;
    static constexpr std::size_t terms = 2;
    double* write(double* out) const
    {
        const Split p = twoProduct(a, b);
        *out++ = p.hi;
        *out++ = p.lo;
        return out;
    }
};

// (hi + lo)^2 exactly, as three products.
struct Square {
    Split s;
    static constexpr std::size_t terms = 3 * Product::terms;
    double* write(double* out) const
    {
        out = Product { s.hi, s.hi }.write(out);
        out = Product { 2 * s.hi, s.lo }.write(out);
        return Product { s.lo, s.lo }.write(out);
    }
};

// The sign of the sum of doubles `terms`, found without rounding.
template <std::size_t N> int expansionSign(const std::array<double, N>& terms)
{
    // Grows a nonoverlapping expansion term by term (Shewchuk); its
    // largest component, the last, carries the sign of the sum.
    std::array<double, N> e;
    std::size_t n = 0;
    for (std::size_t t = 0; t < N; ++t) {
        double q = terms[t];
        std::size_t m = 0;
        for (std::size_t i = 0; i < n; ++i) {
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

// The sign of the exact sum of `parts` (Splits, Products and Squares), in
// room made for exactly their terms.
template <class... Parts> int exactSign(const Parts&... parts)
{
    std::array<double, (Parts::terms + ...)> terms;
    double* out = terms.data();
    ((out = parts.write(out)), ...);
    return expansionSign(terms);
}

// The sign of an estimate whose error is at most `bound`, or 0 when that
// cannot tell.
inline int clearSign(double estimate, double bound)
{
    if (estimate > bound)
        return 1;
    if (estimate < -bound)
        return -1;
    return 0;
}

// Margin of error of the estimates below, relative to the sum of the
// magnitudes of their terms: a few roundings' worth, and then some.
inline constexpr double Slack = 16 * DBL_EPSILON;

// A whole-numbered double as an int within [lo, hi], NaN going to lo; safe
// for any double, where a plain conversion of one out of range is not.
inline int clampToInt(double value, int lo, int hi)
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

// Whether both coordinates are finite: only such points are drawn.
inline bool finite(PointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace rt::raster::detail
