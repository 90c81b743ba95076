// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The optimised count-down still counts: the animation's pace is the time
// its subtractions and comparisons take, and a compiler may drop a loop
// whose only effect is time unless its counter is volatile. Compiled with
// -O2 whatever the build type, this counts 32767 down 1000 times, 32.8
// million subtractions and comparisons, each a store and a load of the
// counter that depend on each other: no processor does one in less than a
// tenth of a nanosecond, so the whole takes at least 3.3 ms. A loop compiled
// away takes microseconds. Load on the machine only makes it slower.

#include "core/pace/count_down.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

// The program's own count-down, at the processor's pace, kept out of line
// so that it is compiled as a function of its own, as the program's is.
extern "C" __attribute__((noinline)) void ondaro_count_down_at_full_speed(std::int16_t count)
{
    rt::countDown(count);
}

int main()
{
    constexpr int repeats = 1000;
    constexpr std::int16_t count = 32767;
    constexpr double leastMs = repeats * double(count) * 0.1e-6;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        ondaro_count_down_at_full_speed(count);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("%d count-downs from %d took %.3f ms (no less than %.1f ms if each count is made)\n", repeats, count,
        took.count(), leastMs);
    if (took.count() < leastMs) {
        std::printf("FAIL: the count-down was compiled away\n");
        return 1;
    }
    return 0;
}
