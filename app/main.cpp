// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"
#include "app/program.h"
#include "core/forms/form.h"
#include "desktop/application.h"
#include "window/layout.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

// The window is the program's start-up object: the runtime builds it, raises
// its Load event, shows it and handles events until it is unloaded. The
// command line is read first, so that --help and --version work without a
// display. Out of memory anywhere ends the program with status 1 and one
// line (the runtime's new-handler says so; this catches what is thrown
// before it is installed).
int main(int argc, char** argv)
try {
    const ondaro::CommandLine command = ondaro::parseCommandLine(std::vector<std::string>(argv, argv + argc));
    switch (command.action) {
    case ondaro::CommandLine::Action::ShowHelp:
    case ondaro::CommandLine::Action::ShowVersion:
        return ondaro::writeText(command.text, stdout);
    case ondaro::CommandLine::Action::Fail:
        std::fputs(command.text.c_str(), stderr);
        return ondaro::BadCommandLine;
    case ondaro::CommandLine::Action::Run:
        break;
    }

    rt::Application app(argc, argv, ondaro::identity());
    app.ensureWindowFits(ondaro::frmOndaroLayout());
    app.warnOfMissingFonts(ondaro::frmOndaroLayout());
    auto form = ondaro::createFrmOndaro(app.dispatcher(), command.pace);
    return app.run(*form);
} catch (const std::bad_alloc&) {
    std::fputs("ondaro: out of memory; the program cannot go on.\n", stderr);
    return 1;
}
