#include "app/command_line.h"
#include "app/program.h"
#include "core/forms/form.h"

#include <cstdio>
#include <string>
#include <vector>

// The window is the program's start-up object: the runtime builds it, raises
// its Load event, shows it and handles events until it is unloaded. The
// command line is read first, so that --help and --version work without a
// display.
int main(int argc, char** argv)
{
    const ondaro::CommandLine command = ondaro::parseCommandLine(std::vector<std::string>(argv, argv + argc));
    switch (command.action) {
    case ondaro::CommandLine::Action::ShowHelp:
    case ondaro::CommandLine::Action::ShowVersion:
        std::fputs(command.text.c_str(), stdout);
        return 0;
    case ondaro::CommandLine::Action::Fail:
        std::fputs(command.text.c_str(), stderr);
        return ondaro::BadCommandLine;
    case ondaro::CommandLine::Action::Run:
        break;
    }

    rt::Application app(argc, argv, ondaro::identity());
    auto form = ondaro::createFrmOndaro(app.dispatcher(), command.pace);
    return app.run(*form);
}
