// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pace/time_text.h"

#include <cstdint>

namespace rt {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<std::chrono::nanoseconds> parseTimePerCount(std::string_view text)
{
    text = trimmed(text);

    // The unit, if any, and how many nanoseconds it stands for.
    std::int64_t perUnit = 1000;
    for (const auto& [unit, nanoseconds] : { std::pair<std::string_view, std::int64_t> { "ns", 1 },
             { "us", 1000 }, { "\u00b5s", 1000 }, { "ms", 1'000'000 } }) {
        if (text.ends_with(unit)) {
            text.remove_suffix(unit.size());
            perUnit = nanoseconds;
            break;
        }
    }
    text = trimmed(text);

    // The number, read exactly as digits: whole * 10^places + fraction over
    // 10^places. Digits past the twelfth decimal place only tell whether the
    // value lies above what was read.
    using Wide = unsigned __int128;
    constexpr int maxPlaces = 12;
    Wide digits = 0;
    int places = 0;
    int wholeDigits = 0;
    bool beyond = false;
    bool point = false;
    bool any = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (!isDigit(c))
            return std::nullopt;
        any = true;
        if (!point) {
            // More than 7 significant whole digits is above 1ms in any unit.
            if (digits == 0 && c == '0')
                continue;
            if (++wholeDigits > 7)
                return std::nullopt;
            digits = digits * 10 + static_cast<unsigned>(c - '0');
        } else if (places < maxPlaces) {
            digits = digits * 10 + static_cast<unsigned>(c - '0');
            ++places;
        } else if (c != '0') {
            beyond = true;
        }
    }
    if (!any)
        return std::nullopt;

    Wide scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    // The value in nanoseconds is numerator / scale, plus a little when
    // `beyond`.
    const Wide numerator = digits * static_cast<Wide>(perUnit);
    const Wide least = static_cast<Wide>(shortestTimePerCount.count()) * scale;
    const Wide most = static_cast<Wide>(longestTimePerCount.count()) * scale;
    if (numerator < least || numerator > most || (numerator == most && beyond))
        return std::nullopt;
    return std::chrono::nanoseconds(static_cast<std::int64_t>((numerator + scale / 2) / scale));
}

} // namespace rt
