// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "count_down.h"

#include "canvas.h"

#include "runtime/form.h"

#include <chrono>
#include <cstdint>

namespace web {

namespace {

// A steady count-down: `count` subtractions and `count` + 1 comparisons,
// each count ending at its deadline from the count-down's start. Reading
// the browser's clock costs more than a short count lasts, so the clock is
// read only while a deadline lies ahead of the last reading: a count whose
// deadline has passed already goes on at once, as late counts do on the
// desktop. While it waits, the picture is shown and the browser served on
// its beat.
void countDownServing(std::int16_t count, std::chrono::nanoseconds perCount, Picture& picture)
{
    using Clock = std::chrono::steady_clock;
    volatile std::int16_t remaining = count;
    const Clock::time_point start = Clock::now();
    Clock::time_point now = start;
    std::int64_t done = 0;
    while (remaining > 0) {
        remaining = remaining - 1;
        ++done;
        const Clock::time_point due = start + done * perCount;
        while (now < due) {
            picture.presentIfDue(now);
            now = Clock::now();
        }
    }
}

} // namespace

ondaro::CountDown countDownAt(ondaro::Pace pace, rt::Form& form)
{
    if (pace.perCount <= std::chrono::nanoseconds::zero())
        return ondaro::countDownAt(pace);
    Picture* picture = &form.canvas();
    return [pace, picture](std::int16_t count) { countDownServing(count, pace.perCount, *picture); };
}

} // namespace web
