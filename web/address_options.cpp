// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "address_options.h"

#include "app/options.h"

#include <vector>

namespace web {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::nanoseconds pagePerCount = 1us;

// The page's own option: fit=none shows the window at one CSS pixel a
// window pixel instead of fitting it to the page's space. The page's script
// reads it; here it is only checked, by the rule of every option.
constexpr ondaro::KnownOption pageOptions[] = { { "fit", ondaro::OptionValue::Required } };
constexpr std::string_view fitValues = "none";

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

} // namespace

AddressOptions readAddressOptions(std::string_view query)
{
    std::vector<ondaro::Option> options;
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view part = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (part.empty())
            continue;
        const std::size_t equals = part.find('=');
        ondaro::Option option;
        option.name = decoded(part.substr(0, equals));
        if (equals != std::string_view::npos)
            option.value = decoded(part.substr(equals + 1));
        options.push_back(std::move(option));
    }
    // A value of fit= that cannot be read is refused where it stands, as the
    // others are: the options before it are read first.
    std::size_t readable = options.size();
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].name == "fit" && options[i].value && *options[i].value != fitValues) {
            readable = i;
            break;
        }
    }
    const ondaro::ReadOptions read = ondaro::readOptions(std::span(options).first(readable),
        ondaro::addressSpelling, pageOptions);
    AddressOptions result;
    result.pace = read.pace.value_or(rt::Pace { pagePerCount });
    if (!read.error.empty()) {
        result.error = "ondaro: " + read.error;
        if (read.unknownName)
            result.error += " in the address (the page reads steady-pace=TIME, pace=free and fit=none)";
    } else if (readable < options.size()) {
        result.error = "ondaro: invalid fit for fit=: " + ondaro::quoted(*options[readable].value)
            + " (give fit=none for one CSS pixel a pixel, or leave it out)";
    }
    return result;
}

} // namespace web
