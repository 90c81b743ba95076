// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/pace/clock.h"

#include <chrono>
#include <cstdint>

namespace rt {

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
// its own.
template <class Counter = volatile std::int16_t> void countDown(std::int16_t count)
{
    Counter remaining = count;
    while (remaining > 0)
        remaining = remaining - 1;
}

// The count-down at a steady pace: the k-th count of a run ends no earlier
// than k times the time per count after the run began, whatever the
// processor. The deadlines are counted from the first count-down of a run
// (startRun), so that a count-down that ends late (the thread was preempted,
// a step's drawing took its time) is made up by the next ones, and a run
// lasts its counts times the time per count.
//
// The time is the clock's it is handed. Far from the count-down's end it
// does not spin: it waits, through the clock, until the last count's
// deadline (the frame clock, as that clock, serves the window system
// meanwhile and spins only the last stretch of the wait), then does the
// counts, all due by then. A count-down that ends sooner than a sleep could
// is spun through, one count at a time.
template <class Counter = volatile std::int16_t> class PacedCountDown {
public:
    using TimePoint = Clock::time_point;

    // A count-down ending sooner than this is spun through rather than slept.
    static constexpr std::chrono::microseconds SpinStretch { 150 };
    // A run that has fallen this far behind its deadlines (a machine that
    // stalled) starts counting them afresh rather than rushing to catch up.
    static constexpr std::chrono::milliseconds MostBehind { 50 };

    PacedCountDown(Pace pace, Clock& clock) : perCount_(pace.perCount), clock_(clock) { }

    // The next count-down is the first of a run.
    void startRun() { started_ = false; }

    void operator()(std::int16_t count)
    {
        Counter remaining = count;
        if (!started_) {
            started_ = true;
            origin_ = clock_.now();
            counted_ = 0;
        }
        const std::int64_t last = counted_ + (count > 0 ? count : 0);
        const TimePoint start = clock_.now();
        if (start - deadline(last) > MostBehind)
            origin_ = start - counted_ * perCount_;
        const TimePoint end = deadline(last);
        // The counts known to be due: those are done without reading the
        // clock, which at a few nanoseconds a count costs more than the count.
        std::int64_t due = counted_;
        while (remaining > 0) {
            remaining = remaining - 1;
            ++counted_;
            if (counted_ <= due)
                continue;
            const TimePoint now = clock_.now();
            if (now >= end) {
                due = last;
                continue;
            }
            due = (now - origin_) / perCount_;
            if (counted_ <= due)
                continue;
            if (end - now > SpinStretch) {
                clock_.sleepUntil(end);
                // A sleep may end a little early; the rest is spun.
                while (clock_.now() < end) { }
                due = last;
                continue;
            }
            while (clock_.now() < deadline(counted_)) { }
            due = counted_;
        }
    }

private:
    TimePoint deadline(std::int64_t counts) const { return origin_ + counts * perCount_; }

    std::chrono::nanoseconds perCount_;
    Clock& clock_;
    bool started_ = false;
    TimePoint origin_ {};
    std::int64_t counted_ = 0;
};

// One count-down at `pace` on `clock`: the busy count when the pace is zero,
// then a reading of the clock, so that whoever keeps the time sees the
// stretch the count took as time passing with no shape drawn (a frame that
// fell due meanwhile is shown before the next shape); a paced count-down of
// its own otherwise.
template <class Counter = volatile std::int16_t> void countDown(std::int16_t count, Pace pace, Clock& clock)
{
    if (pace.perCount <= std::chrono::nanoseconds::zero()) {
        countDown<Counter>(count);
        if (count > 0)
            clock.now();
        return;
    }
    PacedCountDown<Counter> paced(pace, clock);
    paced(count);
}

} // namespace rt
