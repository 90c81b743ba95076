// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/runtime_error.h"

#include <charconv>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

// A whole number as decimal text: a minus sign first when negative, no blanks,
// no grouping, no leading zeros.
std::string toText(std::int64_t value);

// Reads text made by toText back as a whole number of type T. Anything else
// (blanks, signs other than a leading minus, fractions, digits out of T's range,
// empty text) is a conversion error raised as RuntimeError for `operation`.
template <std::integral T>
T toWhole(std::string_view text, const char* operation = "Type conversion")
{
    T value {};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (!text.empty() && text.front() == '+')
        throw RuntimeError(operation, "\"" + std::string(text) + "\" is not a whole number");
    auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range)
        throw RuntimeError(operation, "\"" + std::string(text) + "\" is out of range");
    if (error != std::errc() || end != last)
        throw RuntimeError(operation, "\"" + std::string(text) + "\" is not a whole number");
    return value;
}

} // namespace rt
