// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/pace/count_down.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ondaro {

// The program's options, read by one rule whatever the face: the desktop
// finds them on its command line ("--steady-pace=5us"), the page in its
// address ("?steady-pace=5us"). An unknown name, or a value that cannot be
// read, is refused wherever it stands, even if a good value follows; of
// several good values for the pace, the last holds.

// Whether an option takes a value.
enum class OptionValue { None, Optional, Required };

struct KnownOption {
    std::string_view name;
    OptionValue value;
};

// The options both faces know: "steady-pace" with an optional TIME (1us
// when left out), and "pace" with the value "free", the busy count. Both set
// the pace.
std::span<const KnownOption> programOptions();

// One option as a face found it: its name, its value if one was given, and
// how it was written, for a message about it (the name when left empty).
struct Option {
    std::string name;
    std::optional<std::string> value;
    std::string written;
};

// How a face writes an option's name in its messages: "--steady-pace" on
// the command line, "steady-pace=" in the page's address.
struct OptionSpelling {
    std::string_view before;
    std::string_view after;

    std::string name(std::string_view option) const;
    // The option with a value: "--steady-pace=TIME", "steady-pace=TIME".
    std::string withValue(std::string_view option, std::string_view value) const;
};

inline constexpr OptionSpelling commandLineSpelling { "--", "" };
inline constexpr OptionSpelling addressSpelling { "", "=" };

struct ReadOptions {
    std::optional<rt::Pace> pace; // none: the face's own default
    std::vector<std::string> faceOptions; // the names of the face's own options given, in order
    std::string error; // what is wrong, in the face's terms, with no program name; empty when nothing is
    bool unknownName = false; // whether the error is an unknown name
};

// Reads the options in order. `faceOptions` are the face's own, taken here
// only to be known (the desktop's --help, and Qt's options that Qt reads
// itself). The first option that is unknown, lacks a value it needs, has a
// value it does not take, or has a value that cannot be read ends the
// reading with the error.
ReadOptions readOptions(std::span<const Option> options, const OptionSpelling& spelling,
    std::span<const KnownOption> faceOptions = {});

// The known option `name` among the program's options and then `faceOptions`, or
// nothing.
const KnownOption* findOption(std::string_view name, std::span<const KnownOption> faceOptions = {});

// The most characters of a value a message shows; a longer one is cut.
inline constexpr std::size_t LongestShownValue = 40;

// A text as a message shows it: in single quotes, a backslash, a NUL and
// the other control characters written as escapes (\\, \0, \t, \n, \r,
// \x1b), as is a byte that is no part of a UTF-8 character; cut after
// LongestShownValue characters with "..." and the full length ("'aaa...'
// of 100 characters").
std::string quoted(std::string_view text);

} // namespace ondaro
