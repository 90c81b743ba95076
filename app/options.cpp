// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/options.h"

#include "core/pace/time_text.h"

#include <algorithm>
#include <chrono>

namespace ondaro {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view steadyPace = "steady-pace";
constexpr std::string_view pace = "pace";
constexpr std::string_view freePace = "free";
constexpr std::chrono::nanoseconds defaultPerCount = 1us;

// Has static storage, because programOptions hands out a view of it and findOption pointers into
// it.
constexpr KnownOption knownProgramOptions[] = {
    { steadyPace, OptionValue::Optional },
    { pace, OptionValue::Required },
};

// The length of the UTF-8 character that starts `text`, or 0 if it starts
// with a byte that begins none (a stray continuation byte, an overlong or
// surrogate form, a cut sequence).
std::size_t utf8Length(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The first byte is read without a test, so the text must not be empty.
    const unsigned char first = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (first < 0x80)
        return 1;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        // After E0 a second byte below A0 would make an overlong form, and after ED one above 9F a
        // surrogate: ED A0 80 gives 0, while E2 82 AC gives 3.
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        // F0 needs at least 90 to rule out an overlong form, and F4 at most 8F to stay within
        // U+10FFFF.
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is tested first, so that a sequence cut off by the end of the text is not read past
    // it.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

std::string hexEscape(unsigned char c)
{
    constexpr char digits[] = "0123456789abcdef";
    // The high four bits, then the low four: 0x1b gives 1 and b.
    return { '\\', 'x', digits[c >> 4], digits[c & 15] };
}

} // namespace

std::span<const KnownOption> programOptions() { return knownProgramOptions; }

std::string OptionSpelling::name(std::string_view option) const
{
    return std::string(before) + std::string(option) + std::string(after);
}

std::string OptionSpelling::withValue(std::string_view option, std::string_view value) const
{
    // Leaves out `after`, as the equals sign is added here; the address spelling would otherwise
    // give steady-pace==TIME.
    return std::string(before) + std::string(option) + "=" + std::string(value);
}

// The program's list is searched first, so a face's option of the same name would never be found.
// The pointer leads into the table itself and holds as long as that table does.
const KnownOption* findOption(std::string_view name, std::span<const KnownOption> faceOptions)
{
    for (const std::span<const KnownOption> list : { programOptions(), faceOptions }) {
        const auto found = std::find_if(list.begin(), list.end(), [&](const KnownOption& o) { return o.name == name; });
        if (found != list.end())
            return &*found;
    }
    return nullptr;
}

std::string quoted(std::string_view text)
{
    std::string out = "'";
    std::size_t shown = 0, characters = 0;
    // Goes on to the end of the text, though only the first LongestShownValue characters are
    // copied, to get the total for the message.
    for (std::size_t i = 0; i < text.size(); ++characters) {
        const std::size_t length = utf8Length(text.substr(i));
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (shown < LongestShownValue) {
            if (length == 0 || c < 0x20 || c == 0x7F) {
                switch (c) {
                case '\0': out += "\\0"; break;
                case '\t': out += "\\t"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                default: out += hexEscape(c);
                }
            } else if (c == '\\') {
                out += "\\\\";
            } else {
                out.append(text.substr(i, length));
            }
            ++shown;
        }
        // A byte that starts no character is passed over alone and counts as one; without the max
        // the loop would stand still on it.
        i += std::max<std::size_t>(length, 1);
    }
    out += "'";
    // The dots go before the closing quote and the total after it. A text of exactly 40 characters
    // is shown whole, with neither.
    if (characters > shown)
        out.insert(out.size() - 1, "...").append(" of " + std::to_string(characters) + " characters");
    return out;
}

ReadOptions readOptions(std::span<const Option> options, const OptionSpelling& spelling,
    std::span<const KnownOption> faceOptions)
{
    ReadOptions read;
    // Returns a copy of what was read so far, so a pace set before the mistake is still in it;
    // callers have to test error first.
    const auto fail = [&](std::string error) {
        read.error = std::move(error);
        return read;
    };
    for (const Option& option : options) {
        const std::string& written = option.written.empty() ? spelling.name(option.name) : option.written;
        const KnownOption* known = findOption(option.name, faceOptions);
        if (!known) {
            read.unknownName = true;
            return fail("unknown option " + quoted(written));
        }
        if (known->value == OptionValue::None && option.value)
            return fail("option " + quoted(written) + " takes no value");
        // Past this test a required value is present, so the pace branch below can read
        // *option.value unchecked.
        if (known->value == OptionValue::Required && !option.value)
            return fail("missing value after " + quoted(written));
        if (known->name == steadyPace) {
            if (!option.value) {
                read.pace = rt::Pace { defaultPerCount };
                continue;
            }
            const auto perCount = rt::parseTimePerCount(*option.value);
            if (!perCount)
                return fail("invalid time per count for " + spelling.name(steadyPace) + ": " + quoted(*option.value)
                    + " (" + std::string(rt::timePerCountAdvice) + ")");
            read.pace = rt::Pace { *perCount };
        } else if (known->name == pace) {
            if (*option.value != freePace)
                return fail("invalid pace for " + spelling.name(pace) + ": " + quoted(*option.value) + " (give "
                    + spelling.withValue(pace, freePace) + ", or " + spelling.withValue(steadyPace, "TIME")
                    + " for a steady one)");
            // The free pace is stored as a zero time per count. It replaces an earlier
            // --steady-pace, and a later one replaces it.
            read.pace = rt::Pace { std::chrono::nanoseconds::zero() };
        } else {
            read.faceOptions.emplace_back(known->name);
        }
    }
    return read;
}

} // namespace ondaro
