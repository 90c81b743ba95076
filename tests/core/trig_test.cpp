// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// rt::Sin and rt::Cos against the C library's sine and cosine, and the bits
// they give for the angles of a run, frozen. Built twice: natively, and with
// emscripten to run under node (trig_wasm.sh), where the frozen bits must be
// the same.

#include "core/math/trig.h"

#include <algorithm>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

int failures = 0;

std::uint64_t bitsOf(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

double fromBits(std::uint64_t bits)
{
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

void fail(const char* test, const char* function, double x, double got, double want)
{
    if (++failures <= 20)
        std::printf("FAIL %s: %s(%.17g = %a) gave %.17g (%a), want %.17g (%a)\n", test, function, x, x, got, got, want,
            want);
}

// Doubles in order as integers, +0 and -0 both 0, so that their difference
// counts the doubles between them.
std::int64_t ordered(double x)
{
    const auto bits = static_cast<std::int64_t>(bitsOf(x));
    return bits >= 0 ? bits : -(bits & std::numeric_limits<std::int64_t>::max());
}

// Ulps between a and b; NaN and NaN are 0 apart, NaN and a number far apart.
std::uint64_t ulpsApart(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) ? 0 : std::numeric_limits<std::uint64_t>::max();
    const std::int64_t d = ordered(a) - ordered(b);
    return static_cast<std::uint64_t>(d < 0 ? -d : d);
}

struct Function {
    const char* name;
    double (*ours)(double);
    double (*library)(double);
};

const Function functions[] = {
    { "Sin", rt::Sin, [](double x) { return std::sin(x); } },
    { "Cos", rt::Cos, [](double x) { return std::cos(x); } },
};

// Checks both functions at x against the C library's, within 1 ulp. Returns
// how many of the two results differ from it at all.
int compareWithLibrary(const char* test, double x)
{
    int differing = 0;
    for (const Function& f : functions) {
        const double got = f.ours(x);
        const double want = f.library(x);
        const std::uint64_t apart = ulpsApart(got, want);
        if (apart > 1)
            fail(test, f.name, x, got, want);
        differing += apart != 0;
    }
    return differing;
}

// The angles of a run as the Start handler computes them: for each step, its
// angle and the angle one degree behind, in radians.
std::vector<double> runAngles()
{
    const double PiApprox = 3.14;
    std::vector<double> angles;
    for (std::int32_t StepCounter = 0; StepCounter <= 40000; StepCounter += 10) {
        const double AngleDeg = StepCounter / 100.0;
        angles.push_back((PiApprox * AngleDeg) / 180);
        angles.push_back((PiApprox * (AngleDeg - 1)) / 180);
    }
    return angles;
}

void everyAngleOfARunIsWithinOneUlpOfTheCLibrary()
{
    int differing = 0;
    const std::vector<double> angles = runAngles();
    for (double x : angles)
        differing += compareWithLibrary(__func__, x);
    std::printf("%d of the %zu sines and cosines of a run differ from the C library's\n", differing,
        2 * angles.size());
}

// FNV-1a, 64 bits, over the values' bit patterns, low byte first.
class Hash {
public:
    void add(double v)
    {
        const std::uint64_t bits = bitsOf(v);
        for (int byte = 0; byte < 8; ++byte) {
            value_ ^= (bits >> (8 * byte)) & 0xff;
            value_ *= 0x100000001b3;
        }
        ++count_;
    }
    std::uint64_t value() const { return value_; }
    std::size_t count() const { return count_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325;
    std::size_t count_ = 0;
};

void theValuesOfARunHashToTheirFrozenBits()
{
    // Per step: sine and cosine of the angle, then of the angle one degree
    // behind. Any change here is a change of what the desktop or the page
    // computes for a run, which the two must do alike.
    constexpr std::uint64_t frozen = 0xc715452147d5e9cc;
    Hash hash;
    for (double x : runAngles()) {
        hash.add(rt::Sin(x));
        hash.add(rt::Cos(x));
    }
    std::printf("the %zu values of a run hash to 0x%016" PRIx64 "\n", hash.count(), hash.value());
    if (hash.count() != 16004 || hash.value() != frozen) {
        ++failures;
        std::printf("FAIL %s: want 16004 values hashing to 0x%016" PRIx64 "\n", __func__, frozen);
    }
}

// Angles near the multiples of pi/2, where the reduction cancels most bits.
void anglesNextToMultiplesOfHalfPiAreWithinOneUlpOfTheCLibrary()
{
    const double halfPi = 1.5707963267948966;
    for (int k = -20000; k <= 20000; ++k) {
        const double x = k * halfPi;
        for (int step = -3; step <= 3; ++step)
            compareWithLibrary(__func__, fromBits(bitsOf(x) + step));
    }
    for (double p = 1.0; p < 1e300; p *= 10)
        compareWithLibrary(__func__, p);
}

// The same neighbours for every multiple below 2^20 pi/2, the range of the
// three-round reduction: at a few of them 73 bits cancel, and only the
// third round gets their last bit right.
void anglesNextToMultiplesOfHalfPiHashToTheirFrozenBits()
{
    constexpr std::uint64_t frozen = 0x9b0faeb4c47c394c;
    const double halfPi = 1.5707963267948966;
    Hash hash;
    for (int k = 1; k < (1 << 20); ++k) {
        const double x = k * halfPi;
        for (int step = -3; step <= 3; ++step) {
            const double near = fromBits(bitsOf(x) + step);
            hash.add(rt::Sin(near));
            hash.add(rt::Cos(near));
        }
    }
    std::printf("the %zu values next to multiples of pi/2 hash to 0x%016" PRIx64 "\n", hash.count(), hash.value());
    if (hash.value() != frozen) {
        ++failures;
        std::printf("FAIL %s: want 0x%016" PRIx64 "\n", __func__, frozen);
    }
}

// Angles whose sine and cosine are known to 106 bits (hi + lo, worked out
// with 2000-bit arithmetic): each result must be one of the two doubles on
// either side of the true value. The C library is no judge here: glibc's
// cosine of the double nearest a multiple of pi/2 is 8 ulps off.
void hardAnglesGiveOneOfTheTwoDoublesNextToTheTrueValue()
{
    struct Case {
        double x, sineHi, sineLo, cosineHi, cosineLo;
    };
    const Case cases[] = {
        // 6381956970095103 * 2^797: of all doubles, the nearest to a
        // multiple of pi/2.
        { 0x1.6ac5b262ca1ffp+849, 0x1p+0, -0x1.2b089ea1e692bp-123, -0x1.14ae72e6ba22fp-61, 0x1.73eef1477d90ep-118 },
        { 0x1.0f0cf064dd592p+73, -0x1.b453ab76bf397p-1, -0x1.f453790772648p-58, 0x1.0be2cef01c8f4p-1,
            -0x1.b2d1bc8018c4fp-55 }, // 10^22
        { 0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.27bb193d960dfp-62, -0x1.fffe62ecfab75p-1,
            -0x1.e038d934070f1p-56 }, // DBL_MAX
        { 0x1.7e43c8800759cp+996, -0x1.a2c16b010e385p-1, -0x1.b900a1f54ecd2p-55, -0x1.2699022adc4c1p-1,
            0x1.edd5594b5c574p-56 }, // 10^300
        { 0x1.921fb54442d18p+1023, 0x1.85bd7e7a60dc2p-1, 0x1.b953bf8a0042ep-55, -0x1.4c08b34d42540p-1,
            -0x1.e276b781bbd64p-55 },
        { 0x1.921fb54442d18p+0, 0x1p+0, -0x1.377ce858a5d48p-109, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110 },
        { 0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -0x1.f1976b7ed8fbdp-109, -0x1p+0, 0x1.377ce858a5d48p-107 },
        { 0x1.2d97c7f3321d2p+2, -0x1p+0, 0x1.5e6c8563ba8f1p-106, -0x1.a79394c9e8a0ap-53, -0x1.456737b06ea19p-107 },
        { 0x1.921fb54442d18p+2, -0x1.1a62633145c07p-52, 0x1.f1976b7ed8fbfp-108, 0x1p+0, -0x1.377ce858a5d48p-105 },
        // Below 2^20 pi/2, the double nearest a multiple of pi/2: 73 bits
        // cancel.
        { 0x1.39c6fd67805a7p+18, -0x1p+0, 0x1.46040ce74732ep-110, -0x1.988efe18ff83fp-55, -0x1.662d9427328d7p-109 },
    };
    // got is hi, or the double next to hi on the side of lo.
    const auto faithful = [](double got, double hi, double lo) {
        return got == hi || got == std::nextafter(hi, lo > 0 ? 2.0 : -2.0);
    };
    for (const Case& c : cases) {
        for (const double sign : { 1.0, -1.0 }) {
            const double x = sign * c.x;
            if (!faithful(rt::Sin(x), sign * c.sineHi, sign * c.sineLo))
                fail(__func__, "Sin", x, rt::Sin(x), sign * c.sineHi);
            if (!faithful(rt::Cos(x), c.cosineHi, c.cosineLo))
                fail(__func__, "Cos", x, rt::Cos(x), c.cosineHi);
        }
    }
}

// Four families of angles from a fixed seed: any finite double (every
// exponent equally likely), then uniform where each reduction takes over:
// up to 9pi/4, up to 2^20 pi/2, and beyond. Drawn from the generator's bits
// directly, so that every standard library gives the same angles.
std::vector<double> sweepAngles()
{
    constexpr int perFamily = 1 << 20;
    std::mt19937_64 random(20261218);
    std::vector<double> angles;
    angles.reserve(4 * perFamily);
    while (angles.size() < perFamily) {
        const double x = fromBits(random());
        if (std::isfinite(x))
            angles.push_back(x);
    }
    for (const double limit : { 8.0, 1.6e6, 1e9 }) {
        for (int i = 0; i < perFamily; ++i) {
            const double unit = static_cast<double>(random() >> 11) * 0x1p-53; // [0, 1)
            angles.push_back(limit * (2 * unit - 1));
        }
    }
    return angles;
}

void randomAnglesOfEveryMagnitudeAreWithinOneUlpOfTheCLibrary()
{
    int differing = 0;
    const std::vector<double> angles = sweepAngles();
    for (double x : angles)
        differing += compareWithLibrary(__func__, x);
    std::printf("%d of the %zu sines and cosines of the sweep differ from the C library's\n", differing,
        2 * angles.size());
}

void randomAnglesGiveOneOfTheTwoDoublesNextToTheTrueValue()
{
#if LDBL_MANT_DIG == 64
    // The C library's long double sine and cosine, 11 bits more precise than
    // a double, stand for the true value. (Where long double has 113 bits it
    // is computed in software, too slowly for millions of angles.)
    struct Reference {
        const char* name;
        double (*ours)(double);
        long double (*truth)(long double);
    };
    const Reference references[] = {
        { "Sin", rt::Sin, [](long double x) { return std::sin(x); } },
        { "Cos", rt::Cos, [](long double x) { return std::cos(x); } },
    };
    double worst = 0;
    std::vector<double> angles = sweepAngles();
    const std::vector<double> run = runAngles();
    angles.insert(angles.end(), run.begin(), run.end());
    for (double x : angles) {
        for (const Reference& r : references) {
            const long double truth = r.truth(x);
            const double got = r.ours(x);
            const double hi = static_cast<double>(truth);
            const long double ulp = static_cast<long double>(std::nextafter(std::fabs(hi), 2.0)) - std::fabs(hi);
            const double error = static_cast<double>(std::fabs(got - truth) / ulp);
            worst = std::max(worst, error);
            if (error >= 1)
                fail(__func__, r.name, x, got, hi);
        }
    }
    std::printf("largest error over the sweep and the run: %.3f ulp\n", worst);
#else
    std::printf("no long double with 64 bits here: the true values are not checked\n");
#endif
}

void theResultsOfTheSweepHashToTheirFrozenBits()
{
    constexpr std::uint64_t frozen = 0xc29bccfe0288414a;
    Hash hash;
    for (double x : sweepAngles()) {
        hash.add(rt::Sin(x));
        hash.add(rt::Cos(x));
    }
    std::printf("the %zu values of the sweep hash to 0x%016" PRIx64 "\n", hash.count(), hash.value());
    if (hash.value() != frozen) {
        ++failures;
        std::printf("FAIL %s: want 0x%016" PRIx64 "\n", __func__, frozen);
    }
}

void edgeValuesGiveTheirExactResults()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct Case {
        double x, sine, cosine;
    };
    const Case cases[] = {
        { 0.0, 0.0, 1.0 },
        { -0.0, -0.0, 1.0 },
        { tiny, tiny, 1.0 },
        { -tiny, -tiny, 1.0 },
        { DBL_MIN / 3, DBL_MIN / 3, 1.0 },
        { DBL_MIN, DBL_MIN, 1.0 },
        { 0x1p-30, 0x1p-30, 1.0 },
        { nan, nan, nan },
        { inf, nan, nan },
        { -inf, nan, nan },
    };
    for (const Case& c : cases) {
        const double sine = rt::Sin(c.x);
        const double cosine = rt::Cos(c.x);
        // Bit for bit: the sign of zero counts, any NaN is a NaN.
        const auto same = [](double a, double b) {
            return std::isnan(a) ? std::isnan(b) : bitsOf(a) == bitsOf(b);
        };
        if (!same(sine, c.sine))
            fail(__func__, "Sin", c.x, sine, c.sine);
        if (!same(cosine, c.cosine))
            fail(__func__, "Cos", c.x, cosine, c.cosine);
    }
    // Each side of the bound below which no reduction is done.
    for (const double x : { 0.7853981633974483, 0.7853981633974484, 0x1.921fbp-1, 0x1.921fcp-1 })
        compareWithLibrary(__func__, x);
}

} // namespace

int main()
{
    everyAngleOfARunIsWithinOneUlpOfTheCLibrary();
    theValuesOfARunHashToTheirFrozenBits();
    anglesNextToMultiplesOfHalfPiAreWithinOneUlpOfTheCLibrary();
    anglesNextToMultiplesOfHalfPiHashToTheirFrozenBits();
    hardAnglesGiveOneOfTheTwoDoublesNextToTheTrueValue();
    randomAnglesOfEveryMagnitudeAreWithinOneUlpOfTheCLibrary();
    randomAnglesGiveOneOfTheTwoDoublesNextToTheTrueValue();
    theResultsOfTheSweepHashToTheirFrozenBits();
    edgeValuesGiveTheirExactResults();
    if (failures != 0) {
        std::printf("%d failures\n", failures);
        return 1;
    }
    std::printf("all passed\n");
    return 0;
}
