// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/pace/count_down.h"

#include <string>
#include <string_view>

namespace web {

// What the page's address asks for: its options, read by the rule the
// desktop reads its command line by (app/options.h), in the page's own
// terms. "steady-pace=TIME" makes each count last TIME ("steady-pace"
// alone, 1us); "pace=free" is the busy count of the program run without
// options. With neither, the page goes at a steady 1us a count: a person
// opening a page expects to watch it. Any other key is an error.
struct AddressOptions {
    rt::Pace pace;
    std::string error; // the message for a bad option, one line; empty when none
};

// `query` is the address's part after "?", as the browser gives it: pairs
// "key=value" joined by "&", in the form encoding ("+" a blank, "%xx" a
// byte); empty pairs are skipped.
AddressOptions readAddressOptions(std::string_view query);

} // namespace web
