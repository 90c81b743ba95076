// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/pace/count_down.h"

#include <string>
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

// Reads the program's arguments (the first is the program's own name). Qt's
// own options (-platform, -display, -style and the like) are let through
// for Qt to take; anything else unknown is an error.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

} // namespace ondaro
