// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The core's sine and cosine against the C library's, over the 8002 angles of
// a run (each step's angle and the angle one degree behind).

#include "core/math/trig.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const std::vector<double>& runAngles()
{
    static const std::vector<double> angles = [] {
        const double PiApprox = 3.14;
        std::vector<double> a;
        for (std::int32_t StepCounter = 0; StepCounter <= 40000; StepCounter += 10) {
            const double AngleDeg = StepCounter / 100.0;
            a.push_back((PiApprox * AngleDeg) / 180);
            a.push_back((PiApprox * (AngleDeg - 1)) / 180);
        }
        return a;
    }();
    return angles;
}

template <double (*f)(double)>
void overARun(benchmark::State& state)
{
    const std::vector<double>& angles = runAngles();
    for (auto _ : state) {
        for (double x : angles)
            benchmark::DoNotOptimize(f(x));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(angles.size()));
}

double librarySin(double x) { return std::sin(x); }
double libraryCos(double x) { return std::cos(x); }

} // namespace

BENCHMARK(overARun<rt::Sin>)->Name("Sin/core");
BENCHMARK(overARun<librarySin>)->Name("Sin/C library");
BENCHMARK(overARun<rt::Cos>)->Name("Cos/core");
BENCHMARK(overARun<libraryCos>)->Name("Cos/C library");

BENCHMARK_MAIN();
