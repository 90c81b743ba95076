// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A time per count read from text, as one table, with no toolkit linked: what
// each text gives, in nanoseconds, or that it is no valid time.

#include "core/pace/time_text.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace {

// Pairs a text with the whole nanoseconds it must give, or with nullopt where it must be refused.
// main puts each row through rt::parseTimePerCount, prints the rows that come out otherwise, and
// fails the test if there were any.
struct Case {
    std::string_view text;
    std::optional<long long> nanoseconds;
};

// A number without a unit counts microseconds, so "3" gives 3000. Results run from 1 to 1000000
// ns, and the range applies to the value before rounding: "1.5ns" rounds to 2, but "0.5ns" is
// refused rather than rounded up to 1.
constexpr Case cases[] = {
    { "1us", 1000 },
    { "2.5us", 2500 },
    { "500ns", 500 },
    { "0.2ms", 200000 },
    { "3", 3000 },
    { " 4 us ", 4000 },
    { "5.", 5000 },
    { ".5", 500 },
    { "7\u00b5s", 7000 },
    { "1ns", 1 },
    { "0.001us", 1 },
    { "1ms", 1000000 },
    { "1000us", 1000000 },
    { "0001000000ns", 1000000 },
    { "1.4ns", 1 },
    { "1.5ns", 2 },
    { "0.0015ms", 1500 },
    { "1.000000000000ms", 1000000 },
    { "0.5ns", std::nullopt },
    { "0.999999999999999999ns", std::nullopt },
    { "1.0000000000000000001ms", std::nullopt },
    { "1000.0001us", std::nullopt },
    { "1000001ns", std::nullopt },
    { "99999999999999999999999ns", std::nullopt },
    { "0", std::nullopt },
    { "0ns", std::nullopt },
    { "-5", std::nullopt },
    { "-1us", std::nullopt },
    { "+1us", std::nullopt },
    { "1e3ns", std::nullopt },
    { "1s", std::nullopt },
    { "2ms", std::nullopt },
    { "us", std::nullopt },
    { ".", std::nullopt },
    { "", std::nullopt },
    { "1.2.3us", std::nullopt },
    { "1 u s", std::nullopt },
    { "1usus", std::nullopt },
    { "slow", std::nullopt },
};

} // namespace

int main()
{
    int failed = 0;
    for (const Case& c : cases) {
        const auto got = rt::parseTimePerCount(c.text);
        // The order matters: once both sides agree on having a value, a value in got means that
        // c.nanoseconds can be dereferenced too.
        const bool right = got.has_value() == c.nanoseconds.has_value() && (!got || got->count() == *c.nanoseconds);
        if (!right) {
            // A string_view need not end in a null character, so the length is passed along with
            // the pointer.
            std::printf("FAIL: '%.*s' gives %s%lld, expected %s%lld\n", static_cast<int>(c.text.size()),
                c.text.data(), got ? "" : "nothing ", got ? static_cast<long long>(got->count()) : 0LL,
                c.nanoseconds ? "" : "nothing ", c.nanoseconds.value_or(0));
            ++failed;
        }
    }
    std::printf("%d of %zu texts read as expected\n", static_cast<int>(std::size(cases)) - failed, std::size(cases));
    return failed == 0 ? 0 : 1;
}
