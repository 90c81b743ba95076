// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace rt {

// The shortest and the longest time a count of a steady pace may last.
inline constexpr std::chrono::nanoseconds shortestTimePerCount { 1 };
inline constexpr std::chrono::nanoseconds longestTimePerCount { 1'000'000 };

// What a valid time per count looks like, for messages about one that is not.
inline constexpr std::string_view timePerCountAdvice = "give a time from 1ns to 1ms, such as 1us, 500ns or 0.2ms";

// Reads a time per count: a decimal number (no sign, no exponent) with the
// unit ns, us (or µs) or ms, or none for microseconds, spaces allowed around
// both. The value must lie from 1ns to 1ms as written; it is then rounded to
// the nearest nanosecond. Anything else gives nothing.
std::optional<std::chrono::nanoseconds> parseTimePerCount(std::string_view text);

} // namespace rt
