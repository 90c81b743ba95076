// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/forms/conversion.h"

namespace rt {

std::string toText(std::int64_t value)
{
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error; // 24 characters hold every 64-bit value
    return std::string(buffer, end);
}

} // namespace rt
