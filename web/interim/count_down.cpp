// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "count_down.h"

#include "canvas.h"

#include "runtime/form.h"

namespace web {

namespace {

Picture* servedPicture = nullptr;

// The steady clock, read by the count-down between its counts.
struct ServingClock {
    using time_point = std::chrono::steady_clock::time_point;
    static time_point now()
    {
        if (servedPicture)
            servedPicture->presentIfDue();
        return std::chrono::steady_clock::now();
    }
};

} // namespace

ondaro::CountDown countDownAt(ondaro::Pace pace, rt::Form& form)
{
    if (pace.perCount <= std::chrono::nanoseconds::zero())
        return ondaro::countDownAt(pace);
    Picture* picture = &form.canvas();
    return [pace, picture](std::int16_t count) {
        servedPicture = picture;
        ondaro::countDown<volatile std::int16_t, ServingClock>(count, pace);
        servedPicture = nullptr;
    };
}

} // namespace web
