#pragma once

#include <chrono>
#include <cstdint>

namespace ondaro {

// How long one count of the count-down lasts. Zero: as long as the
// processor takes to subtract and compare, which is the animation's pace
// unless the user asks for a steady one.
struct Pace {
    std::chrono::nanoseconds perCount { 0 };
};

// The count-down after an animation step: counts `count` down to zero, one
// subtraction at a time, N subtractions and N + 1 comparisons for a count of
// N; nothing happens for zero or a negative count. The time it takes is its
// only effect.
//
// `Counter` is a volatile integer in the program, so that an optimised build
// keeps every subtraction and comparison; a test counts them with a type of
// its own. At a steady pace each count lasts `pace.perCount`: after each
// subtraction the count-down waits, reading `Clock`, until that count's share
// of the whole time has passed. The deadlines are counted from the start, so
// that a count that ends late (the thread was preempted) is made up by the
// next ones.
template <class Counter = volatile std::int16_t, class Clock = std::chrono::steady_clock>
void countDown(std::int16_t count, Pace pace = {})
{
    Counter remaining = count;
    if (pace.perCount <= std::chrono::nanoseconds::zero()) {
        while (remaining > 0)
            remaining = remaining - 1;
        return;
    }
    typename Clock::time_point due = Clock::now();
    while (remaining > 0) {
        remaining = remaining - 1;
        due += pace.perCount;
        while (Clock::now() < due) { }
    }
}

} // namespace ondaro
