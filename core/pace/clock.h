// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>

namespace rt {

// The time as the face keeps it: the desktop's steady clock, the browser's
// performance.now, a test's virtual clock. The core reads no clock and
// sleeps on none of its own; whatever in it depends on time is handed one.
class Clock {
public:
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<Clock, duration>;
    static constexpr bool is_steady = true;

    virtual ~Clock() = default;

    // The time now, never less than it was at the last call.
    virtual time_point now() = 0;
    // Waits until about `deadline`: it may return a little before it (a
    // timer that counts whole milliseconds) or after it (a busy machine);
    // whoever must not overshoot asks for less and spins the rest on now().
    virtual void sleepUntil(time_point deadline) = 0;
};

} // namespace rt
