// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program with one press of Start made by itself once its window has
// been exposed for a third of a second, and an end once that run is over:
// for compositors that take no input from the tests.
#include "app/command_line.h"
#include "app/program.h"
#include "core/forms/form.h"
#include "desktop/application.h"
#include "desktop/form_window.h"

#include <QTimer>
#include <QWindow>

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
    QTimer poll;
    int exposedFor = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWindow* window = rt::windowOf(*form)->windowHandle();
        exposedFor = window && window->isExposed() ? exposedFor + 1 : 0;
        if (exposedFor < 10)
            return;
        poll.stop();
        std::fprintf(stderr, "autostart: press\n");
        form->click("ComSinusovka");
        std::fprintf(stderr, "autostart: run over\n");
        form->click("cmdKonec");
    });
    poll.start(33);
    return app.run(*form);
}
