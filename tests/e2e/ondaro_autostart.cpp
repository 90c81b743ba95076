// The program with one press of Start made by itself half a second after
// its window is shown, and an end once that run is over: for compositors
// that take no input from the tests (weston's headless back end).
#include "app/command_line.h"
#include "app/program.h"
#include "core/forms/form.h"

#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const ondaro::CommandLine command = ondaro::parseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (command.action != ondaro::CommandLine::Action::Run) {
        std::fputs(command.text.c_str(), stderr);
        return 2;
    }
    rt::Application app(argc, argv, ondaro::identity());
    auto form = ondaro::createFrmOndaro(app.dispatcher(), command.pace);
    QTimer::singleShot(500, [&] {
        std::fprintf(stderr, "autostart: press\n");
        form->click("ComSinusovka");
        std::fprintf(stderr, "autostart: run over\n");
        form->click("cmdKonec");
    });
    return app.run(*form);
}
