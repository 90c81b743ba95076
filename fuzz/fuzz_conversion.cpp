// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Text read as a whole number: any bytes either give the number they spell,
// an optional minus sign and decimal digits within the type's range, or the
// runtime's conversion error; and every number's text reads back as itself.

#include "input.h"

#include "core/forms/conversion.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string_view>

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_conversion: %s\n", what);
        std::abort();
    }
}

// The number the text spells, digit by digit, if it is one that T holds.
template <class T> std::optional<T> spelled(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    __int128 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > (__int128(1) << 64))
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(value);
}

template <class T> void check(std::string_view text)
{
    const std::optional<T> expected = spelled<T>(text);
    try {
        const T value = rt::toWhole<T>(text, "Text");
        require(expected && *expected == value, "text read as a number it does not spell");
    } catch (const rt::RuntimeError& error) {
        require(!expected, "a number's text was refused");
        require(error.operation() == "Text", "the error names another operation");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check<std::int16_t>(text);
    check<std::int32_t>(text);
    check<std::int64_t>(text);

    fuzz::Input in(data, size);
    const auto number = in.take<std::int64_t>();
    require(rt::toWhole<std::int64_t>(rt::toText(number)) == number, "a number's text does not read back");
    require(rt::toText(number) == std::to_string(number), "a number's text is not its decimal digits");
    return 0;
}
