// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/pace/count_down.h"

#include <string>
#include <string_view>

namespace web {

// What the page's address asks for: its options read as the desktop reads
// its command line. "steady-pace=TIME" is --steady-pace=TIME ("steady-pace"
// alone, the default TIME); "pace=free" is the busy count of the program
// run without options. With neither, the page goes at a steady 1us a count:
// a person opening a page expects to watch it. Other options are left to
// whoever put them there.
struct AddressOptions {
    rt::Pace pace;
    std::string error; // the desktop's message for a bad option; empty when none
};

// `query` is the address's part after "?", as the browser gives it.
AddressOptions readAddressOptions(std::string_view query);

} // namespace web
