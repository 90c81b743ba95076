// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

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
// Far from the count-down's end it does not spin: it waits, through `wait`,
// until the last count's deadline (the frame clock serves the window system
// meanwhile, and spins only the last stretch of the wait), then does the
// counts, all due by then. A count-down that ends sooner than a sleep could
// is spun through, one count at a time.
template <class Counter = volatile std::int16_t, class Clock = std::chrono::steady_clock> class PacedCountDown {
public:
    using TimePoint = typename Clock::time_point;
    using Wait = std::function<void(TimePoint)>;

    // A count-down ending sooner than this is spun through rather than slept.
    static constexpr std::chrono::microseconds SpinStretch { 150 };
    // A run that has fallen this far behind its deadlines (a machine that
    // stalled) starts counting them afresh rather than rushing to catch up.
    static constexpr std::chrono::milliseconds MostBehind { 50 };

    explicit PacedCountDown(Pace pace, Wait wait = [](TimePoint t) { std::this_thread::sleep_until(t); })
        : perCount_(pace.perCount), wait_(std::move(wait))
    {
    }

    // The next count-down is the first of a run.
    void startRun() { started_ = false; }

    void operator()(std::int16_t count)
    {
        Counter remaining = count;
        if (!started_) {
            started_ = true;
            origin_ = Clock::now();
            counted_ = 0;
        }
        const std::int64_t last = counted_ + (count > 0 ? count : 0);
        if (Clock::now() - deadline(last) > MostBehind) {
            origin_ = Clock::now() - counted_ * perCount_;
        }
        const TimePoint end = deadline(last);
        // The counts known to be due: those are done without reading the
        // clock, which at a few nanoseconds a count costs more than the count.
        std::int64_t due = counted_;
        while (remaining > 0) {
            remaining = remaining - 1;
            ++counted_;
            if (counted_ <= due)
                continue;
            TimePoint now = Clock::now();
            if (now >= end) {
                due = last;
                continue;
            }
            due = (now - origin_) / perCount_;
            if (counted_ <= due)
                continue;
            if (end - now > SpinStretch) {
                wait_(end);
                due = last;
                continue;
            }
            while (Clock::now() < deadline(counted_)) { }
            due = counted_;
        }
    }

private:
    TimePoint deadline(std::int64_t counts) const { return origin_ + counts * perCount_; }

    std::chrono::nanoseconds perCount_;
    Wait wait_;
    bool started_ = false;
    TimePoint origin_ {};
    std::int64_t counted_ = 0;
};

// One count-down at `pace`: the busy count when the pace is zero, a paced
// count-down of its own otherwise.
template <class Counter = volatile std::int16_t, class Clock = std::chrono::steady_clock>
void countDown(std::int16_t count, Pace pace)
{
    if (pace.perCount <= std::chrono::nanoseconds::zero()) {
        countDown<Counter>(count);
        return;
    }
    PacedCountDown<Counter, Clock> paced(pace);
    paced(count);
}

} // namespace rt
