// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/pace/count_down.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ondaro {

// What the command line asks for.
struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion, Fail };

    Action action = Action::Run;
    // Help or version text for standard output, or the error for standard
    // error, each ending with a newline.
    std::string text;
    rt::Pace pace;
};

// The exit status of a command line that fails.
constexpr int BadCommandLine = 2;

// Reads the program's arguments (the first is the program's own name) by
// the rule of app/options.h. An option is written with one dash or two, its
// value after "=" or as the next argument ("--steady-pace 5us"; a next
// argument that starts with a dash is another option for --steady-pace,
// whose value may be left out, unless it reads as a negative number). Qt's
// own options (-platform, -display, -style and the like) are let through
// for Qt to take; anything else unknown is an error, and so is an argument
// that is no option.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Writes the help or version text to `out` and returns the exit status: 0,
// or 1 with one line on standard error if the text could not all be written
// (a full disk, a closed stream).
int writeText(std::string_view text, std::FILE* out);

} // namespace ondaro
