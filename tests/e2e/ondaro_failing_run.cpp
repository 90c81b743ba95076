// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Ondaro as it ships, except that its first run finds no number in the delay
// count at its last delayed step: the conversion error ends that run there and
// the runtime reports it in its message box, as it reports any failure. The
// count is put back as the next run begins. The shipped program has no way to
// fail a run (its controls store only numbers), hence this program for the
// end-to-end tests of a failing run.

#include "app/command_line.h"
#include "app/program.h"
#include "desktop/application.h"
#include "tests/spoil_one_run.h"

#include <cstdio>
#include <string>
#include <vector>

// Reads Ondaro's command line (the steady pace, Qt's options) as Ondaro does.
int main(int argc, char** argv)
{
    const ondaro::CommandLine command = ondaro::parseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (command.action != ondaro::CommandLine::Action::Run) {
        std::fputs(command.text.c_str(), stderr);
        return ondaro::BadCommandLine;
    }
    rt::Application app(argc, argv, ondaro::identity());
    auto form = ondaro::createFrmOndaro(app.dispatcher(), command.pace);
    test::SpoilOneRun spoiler(*form);
    form->setSurface(&spoiler);
    const int status = app.run(*form);
    form->setSurface(nullptr);
    return status;
}
