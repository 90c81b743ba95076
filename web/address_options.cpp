// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "address_options.h"

#include "core/pace/time_text.h"

#include <optional>

namespace web {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::nanoseconds pagePerCount = 1us;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A part of the query as the form encoding writes it: "+" for a blank and
// "%xx" for any byte; a "%" that starts no such pair stands for itself.
std::string decoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string invalidTime(const std::string& value)
{
    return "ondaro: invalid time per count for --steady-pace: '" + value + "' ("
        + std::string(ondaro::timePerCountAdvice) + ")";
}

} // namespace

AddressOptions readAddressOptions(std::string_view query)
{
    AddressOptions options;
    options.pace.perCount = pagePerCount;
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view part = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        const std::size_t equals = part.find('=');
        const std::string key = decoded(part.substr(0, equals));
        const std::optional<std::string> value = equals == std::string_view::npos
            ? std::nullopt
            : std::optional(decoded(part.substr(equals + 1)));
        if (key == "steady-pace") {
            if (!value) {
                options.pace.perCount = pagePerCount;
                continue;
            }
            const auto perCount = ondaro::parseTimePerCount(*value);
            if (!perCount) {
                options.error = invalidTime(*value);
                return options;
            }
            options.pace.perCount = *perCount;
        } else if (key == "pace") {
            if (value != "free") {
                options.error = "ondaro: invalid pace '" + value.value_or("") + "' (free, or steady-pace=TIME)";
                return options;
            }
            options.pace.perCount = std::chrono::nanoseconds::zero();
        }
    }
    return options;
}

} // namespace web
