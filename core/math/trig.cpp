// SPDX-FileCopyrightText: 1993 Sun Microsystems, Inc.
// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: LicenseRef-SunPro AND GPL-3.0-or-later
//
// The polynomial kernels and the argument reduction below are fdlibm's, as
// FreeBSD's msun keeps them (k_sin.c, k_cos.c, e_rem_pio2.c, k_rem_pio2.c,
// s_sin.c, s_cos.c), written again in C++ for double precision only. Their
// notice:
//
// ====================================================
// Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//
// Developed at SunSoft, a Sun Microsystems, Inc. business.
// Permission to use, copy, modify, and distribute this
// software is freely granted, provided that this notice
// is preserved.
// ====================================================
//
// e_rem_pio2.c: optimized by Bruce D. Evans.
//
// Every step is a plain IEEE double operation in round-to-nearest, so the
// results are the same bits wherever the file is built, provided nothing
// fuses a multiply and an add: core/math/CMakeLists.txt builds it with
// -ffp-contract=off.

#include "core/math/trig.h"

#include <cstdint>
#include <cstring>

namespace rt {
namespace {

double fromBits(std::uint64_t bits)
{
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

std::uint64_t bitsOf(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// The top 32 bits: sign, exponent and the first 20 bits of the fraction.
std::int32_t highWord(double x) { return static_cast<std::int32_t>(bitsOf(x) >> 32); }

// x * 2^n, exact for the small n used here (|n| well inside the normal range).
double timesPowerOfTwo(double x, int n) { return x * fromBits(static_cast<std::uint64_t>(n + 1023) << 52); }

// floor(x) for 0 <= x < 2^62.
double floorOfNonNegative(double x) { return static_cast<double>(static_cast<std::int64_t>(x)); }

// sin(x + y) for |x| <= ~pi/4, y the tail of x (taken as 0 when !hasTail).
// sin(x) ~ x + S1*x^3 + ... + S6*x^13, error below 2^-58 on [0, pi/4].
double kernelSin(double x, double y, bool hasTail)
{
    constexpr double S1 = -0x1.5555555555549p-3; // -1.66666666666666324348e-01
    constexpr double S2 = 0x1.111111110f8a6p-7; //  8.33333333332248946124e-03
    constexpr double S3 = -0x1.a01a019c161d5p-13; // -1.98412698298579493134e-04
    constexpr double S4 = 0x1.71de357b1fe7dp-19; //  2.75573137070700676789e-06
    constexpr double S5 = -0x1.ae5e68a2b9cebp-26; // -2.50507602534068634195e-08
    constexpr double S6 = 0x1.5d93a5acfd57cp-33; //  1.58969099521155010221e-10

    const double z = x * x;
    const double w = z * z;
    const double r = S2 + z * (S3 + z * S4) + z * w * (S5 + z * S6);
    const double v = z * x;
    if (!hasTail)
        return x + v * (S1 + z * r);
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

// cos(x + y) for |x| <= ~pi/4, y the tail of x.
// cos(x) ~ 1 - x^2/2 + C1*x^4 + ... + C6*x^14, error below 2^-58 on [0, pi/4].
double kernelCos(double x, double y)
{
    constexpr double C1 = 0x1.555555555554cp-5; //  4.16666666666666019037e-02
    constexpr double C2 = -0x1.6c16c16c15177p-10; // -1.38888888888741095749e-03
    constexpr double C3 = 0x1.a01a019cb1590p-16; //  2.48015872894767294178e-05
    constexpr double C4 = -0x1.27e4f809c52adp-22; // -2.75573143513906633035e-07
    constexpr double C5 = 0x1.1ee9ebdb4b1c4p-29; //  2.08757232129817482790e-09
    constexpr double C6 = -0x1.8fae9be8838d4p-37; // -1.13596475577881948265e-11

    const double z = x * x;
    double w = z * z;
    const double r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
    const double hz = 0.5 * z;
    w = 1.0 - hz;
    // 1 - hz is w + ((1 - w) - hz) exactly; the second term keeps what w lost.
    return w + (((1.0 - w) - hz) + (z * r - x * y));
}

// 24-bit pieces of 2/pi: twoOverPi[i] holds bits 24i+1 to 24i+24 after the
// binary point. Enough for every finite double.
// clang-format off
constexpr std::int32_t twoOverPi[] = {
    0xA2F983, 0x6E4E44, 0x1529FC, 0x2757D1, 0xF534DD, 0xC0DB62,
    0x95993C, 0x439041, 0xFE5163, 0xABDEBB, 0xC561B7, 0x246E3A,
    0x424DD2, 0xE00649, 0x2EEA09, 0xD1921C, 0xFE1DEB, 0x1CB129,
    0xA73EE8, 0x8235F5, 0x2EBB44, 0x84E99C, 0x7026B4, 0x5F7E41,
    0x3991D6, 0x398353, 0x39F49C, 0x845F8B, 0xBDF928, 0x3B1FF8,
    0x97FFDE, 0x05980F, 0xEF2F11, 0x8B5A0A, 0x6D1F6D, 0x367ECF,
    0x27CB09, 0xB74F46, 0x3F669E, 0x5FEA2D, 0x7527BA, 0xC7EBE5,
    0xF17B3D, 0x0739F7, 0x8A5292, 0xEA6BFB, 0x5FB11F, 0x8D5D08,
    0x560330, 0x46FC7B, 0x6BABF0, 0xCFBC20, 0x9AF436, 0x1DA9E3,
    0x91615E, 0xE61B08, 0x659985, 0x5F14A0, 0x68408D, 0xFFD880,
    0x4D7327, 0x310606, 0x1556CA, 0x73A8C9, 0x60E27B, 0xC08C6B,
};
// clang-format on

// pi/2 cut into pieces of 24 bits.
constexpr double piOver2Pieces[] = {
    0x1.921fb40000000p+0, // 1.57079625129699707031e+00
    0x1.4442d00000000p-24, // 7.54978941586159635335e-08
    0x1.8469880000000p-48, // 5.39030252995776476554e-15
    0x1.8cc5160000000p-72, // 3.28200341580791294123e-22
    0x1.01b8380000000p-96, // 1.27065575308067607349e-29
    0x1.a252040000000p-120, // 1.22933308981111328932e-36
    0x1.3822280000000p-145, // 2.73370053816464559624e-44
    0x1.9f31d00000000p-169, // 2.16741683877804819444e-51
};

constexpr double two24 = 0x1p24;
constexpr double twoMinus24 = 0x1p-24;

// Payne-Hanek reduction for large |x|: x, positive, is given as nx pieces of
// 24 bits, x[0] * 2^e0 its leading piece. Writes x - n*pi/2 to y[0] + y[1]
// and returns n mod 8. Only the bits of 2/pi that matter for the fraction
// and the last three bits of the product are multiplied.
int reduceLarge(const double* x, double* y, int e0, int nx)
{
    constexpr int jk = 4; // initial number of terms of 2/pi, less one
    constexpr int jp = jk;
    std::int32_t iq[20];
    double f[20], fq[20] = {}, q[20];

    const int jx = nx - 1;
    int jv = (e0 - 3) / 24;
    if (jv < 0)
        jv = 0;
    int q0 = e0 - 24 * (jv + 1);

    // f[0] to f[jx + jk], where f[jx + jk] = twoOverPi[jv + jk].
    for (int i = 0, j = jv - jx; i <= jx + jk; ++i, ++j)
        f[i] = j < 0 ? 0.0 : static_cast<double>(twoOverPi[j]);

    for (int i = 0; i <= jk; ++i) {
        double fw = 0.0;
        for (int j = 0; j <= jx; ++j)
            fw += x[j] * f[jx + i - j];
        q[i] = fw;
    }

    int jz = jk;
    int n;
    int ih;
    double z;
    for (;;) {
        // Distil q[] into 24-bit integers iq[], last first.
        int i = 0;
        z = q[jz];
        for (int j = jz; j > 0; ++i, --j) {
            const double fw = static_cast<double>(static_cast<std::int32_t>(twoMinus24 * z));
            iq[i] = static_cast<std::int32_t>(z - two24 * fw);
            z = q[j - 1] + fw;
        }

        // The integer part, mod 8.
        z = timesPowerOfTwo(z, q0);
        z -= 8.0 * floorOfNonNegative(z * 0.125);
        n = static_cast<std::int32_t>(z);
        z -= static_cast<double>(n);
        ih = 0;
        if (q0 > 0) { // iq[jz - 1] holds bits of the integer part
            const std::int32_t k = iq[jz - 1] >> (24 - q0);
            n += k;
            iq[jz - 1] -= k << (24 - q0);
            ih = iq[jz - 1] >> (23 - q0);
        } else if (q0 == 0) {
            ih = iq[jz - 1] >> 23;
        } else if (z >= 0.5) {
            ih = 2;
        }

        if (ih > 0) { // fraction >= 0.5: take 1 - fraction, n + 1
            n += 1;
            std::int32_t carry = 0;
            for (int k = 0; k < jz; ++k) {
                const std::int32_t j = iq[k];
                if (carry == 0) {
                    if (j != 0) {
                        carry = 1;
                        iq[k] = 0x1000000 - j;
                    }
                } else {
                    iq[k] = 0xffffff - j;
                }
            }
            if (q0 == 1)
                iq[jz - 1] &= 0x7fffff;
            else if (q0 == 2)
                iq[jz - 1] &= 0x3fffff;
            if (ih == 2) {
                z = 1.0 - z;
                if (carry != 0)
                    z -= timesPowerOfTwo(1.0, q0);
            }
        }

        // The fraction cancelled so far: take more bits of 2/pi.
        if (z == 0.0) {
            std::int32_t any = 0;
            for (int k = jz - 1; k >= jk; --k)
                any |= iq[k];
            if (any == 0) {
                int k = 1;
                while (iq[jk - k] == 0)
                    ++k;
                for (int m = jz + 1; m <= jz + k; ++m) {
                    f[jx + m] = static_cast<double>(twoOverPi[jv + m]);
                    double fw = 0.0;
                    for (int j = 0; j <= jx; ++j)
                        fw += x[j] * f[jx + m - j];
                    q[m] = fw;
                }
                jz += k;
                continue;
            }
        }
        break;
    }

    // Drop zero pieces at the end, or split the last one.
    if (z == 0.0) {
        jz -= 1;
        q0 -= 24;
        while (iq[jz] == 0) {
            --jz;
            q0 -= 24;
        }
    } else {
        z = timesPowerOfTwo(z, -q0);
        if (z >= two24) {
            const double fw = static_cast<double>(static_cast<std::int32_t>(twoMinus24 * z));
            iq[jz] = static_cast<std::int32_t>(z - two24 * fw);
            jz += 1;
            q0 += 24;
            iq[jz] = static_cast<std::int32_t>(fw);
        } else {
            iq[jz] = static_cast<std::int32_t>(z);
        }
    }

    // The fraction's pieces as doubles, then times pi/2.
    double fw = timesPowerOfTwo(1.0, q0);
    for (int i = jz; i >= 0; --i) {
        q[i] = fw * static_cast<double>(iq[i]);
        fw *= twoMinus24;
    }
    for (int i = jz; i >= 0; --i) {
        fw = 0.0;
        for (int k = 0; k <= jp && k <= jz - i; ++k)
            fw += piOver2Pieces[k] * q[i + k];
        fq[jz - i] = fw;
    }

    fw = 0.0;
    for (int i = jz; i >= 0; --i)
        fw += fq[i];
    y[0] = ih == 0 ? fw : -fw;
    fw = fq[0] - fw;
    for (int i = 1; i <= jz; ++i)
        fw += fq[i];
    y[1] = ih == 0 ? fw : -fw;
    return n & 7;
}

// x - n*pi/2 as y[0] + y[1], |y[0]| <= ~pi/4; returns n (mod 8 for large x).
// The caller handles |x| <= ~pi/4, which needs no reduction, and NaN and
// infinities.
int reduce(double x, double* y)
{
    // pi/2 in pieces of 33 bits, each with its remainder ("t").
    constexpr double invPiOver2 = 0x1.45f306dc9c883p-1; // 6.36619772367581382433e-01
    constexpr double piOver2_1 = 0x1.921fb54400000p+0; // 1.57079632673412561417e+00
    constexpr double piOver2_1t = 0x1.0b4611a626331p-34; // 6.07710050650619224932e-11
    constexpr double piOver2_2 = 0x1.0b4611a600000p-34; // 6.07710050630396597660e-11
    constexpr double piOver2_2t = 0x1.3198a2e037073p-69; // 2.02226624879595063154e-21
    constexpr double piOver2_3 = 0x1.3198a2e000000p-69; // 2.02226624871116645580e-21
    constexpr double piOver2_3t = 0x1.b839a252049c1p-104; // 8.47842766036889956997e-32

    const std::int32_t hx = highWord(x);
    const std::int32_t ix = hx & 0x7fffffff;

    // Below 9pi/4, and not close to a multiple of pi/2: one subtraction of
    // n times pi/2 in two pieces, good to 85 bits.
    const auto subtract = [&](int n) {
        const double z = x - n * piOver2_1;
        y[0] = z - n * piOver2_1t;
        y[1] = (z - y[0]) - n * piOver2_1t;
        return n;
    };
    const bool nearMultiple = (ix & 0xfffff) == 0x921fb || ix == 0x4012d97c;
    if (ix <= 0x401c463b && !nearMultiple) { // |x| ~<= 9pi/4
        int n;
        if (ix <= 0x4002d97c) // ~3pi/4
            n = 1;
        else if (ix <= 0x400f6a7a) // ~5pi/4
            n = 2;
        else if (ix <= 0x4015fdbc) // ~7pi/4
            n = 3;
        else
            n = 4;
        return subtract(hx > 0 ? n : -n);
    }

    if (ix < 0x413921fb) { // |x| ~< 2^20 * pi/2
        // n = rint(x * 2/pi), by the addition of 1.5 * 2^52.
        double fn = x * invPiOver2 + 0x1.8p52;
        fn = fn - 0x1.8p52;
        const int n = static_cast<std::int32_t>(fn);
        double r = x - fn * piOver2_1;
        double w = fn * piOver2_1t; // first round, good to 85 bits
        const std::int32_t j = ix >> 20;
        y[0] = r - w;
        std::int32_t i = j - ((highWord(y[0]) >> 20) & 0x7ff);
        if (i > 16) { // second round, good to 118 bits
            double t = r;
            w = fn * piOver2_2;
            r = t - w;
            w = fn * piOver2_2t - ((t - r) - w);
            y[0] = r - w;
            i = j - ((highWord(y[0]) >> 20) & 0x7ff);
            if (i > 49) { // third round, good to 151 bits, covers all cases
                t = r;
                w = fn * piOver2_3;
                r = t - w;
                w = fn * piOver2_3t - ((t - r) - w);
                y[0] = r - w;
            }
        }
        y[1] = (r - y[0]) - w;
        return n;
    }

    // Large |x|: cut it into three pieces of 24 bits, the first in
    // [2^23, 2^24), z * 2^e0 = |x|.
    const int e0 = (ix >> 20) - 1046;
    double z = fromBits((bitsOf(x) & 0x000fffffffffffff) | (static_cast<std::uint64_t>(1023 + 23) << 52));
    double tx[3];
    for (int i = 0; i < 2; ++i) {
        tx[i] = static_cast<double>(static_cast<std::int32_t>(z));
        z = (z - tx[i]) * two24;
    }
    tx[2] = z;
    int nx = 3;
    while (tx[nx - 1] == 0.0)
        --nx;
    double ty[2];
    const int n = reduceLarge(tx, ty, e0, nx);
    if (hx < 0) {
        y[0] = -ty[0];
        y[1] = -ty[1];
        return -n;
    }
    y[0] = ty[0];
    y[1] = ty[1];
    return n;
}

} // namespace

double Sin(double radians)
{
    const std::int32_t ix = highWord(radians) & 0x7fffffff;
    if (ix <= 0x3fe921fb) { // |x| ~<= pi/4
        if (ix < 0x3e500000) // |x| < 2^-26: sin x rounds to x (and keeps -0)
            return radians;
        return kernelSin(radians, 0.0, false);
    }
    if (ix >= 0x7ff00000) // NaN or an infinity
        return radians - radians;

    double y[2];
    switch (reduce(radians, y) & 3) {
    case 0:
        return kernelSin(y[0], y[1], true);
    case 1:
        return kernelCos(y[0], y[1]);
    case 2:
        return -kernelSin(y[0], y[1], true);
    default:
        return -kernelCos(y[0], y[1]);
    }
}

double Cos(double radians)
{
    const std::int32_t ix = highWord(radians) & 0x7fffffff;
    if (ix <= 0x3fe921fb) { // |x| ~<= pi/4
        if (ix < 0x3e46a09e) // |x| < 2^-27 * sqrt(2): cos x rounds to 1
            return 1.0;
        return kernelCos(radians, 0.0);
    }
    if (ix >= 0x7ff00000) // NaN or an infinity
        return radians - radians;

    double y[2];
    switch (reduce(radians, y) & 3) {
    case 0:
        return kernelCos(y[0], y[1]);
    case 1:
        return -kernelSin(y[0], y[1], true);
    case 2:
        return -kernelCos(y[0], y[1]);
    default:
        return kernelSin(y[0], y[1], true);
    }
}

} // namespace rt
