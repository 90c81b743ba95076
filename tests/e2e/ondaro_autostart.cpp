// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program with one press of Start made by itself once its window has
// been exposed for a third of a second, and an end once that run is over:
// for compositors that take no input from the tests. ONDARO_AUTOSTART_RUNS
// asks for that many runs, one after the other, before the end.
#include "app/command_line.h"
#include "app/program.h"
#include "core/forms/form.h"
#include "desktop/application.h"
#include "desktop/form_window.h"

#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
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
    const char* runsText = std::getenv("ONDARO_AUTOSTART_RUNS");
    const int runs = runsText ? std::atoi(runsText) : 1;
    if (runs < 1 || runs > 100) {
        std::fputs("ondaro_autostart: ONDARO_AUTOSTART_RUNS is not a number from 1 to 100\n", stderr);
        return 2;
    }
    QTimer poll;
    int exposedFor = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWindow* window = rt::windowOf(*form)->windowHandle();
        exposedFor = window && window->isExposed() ? exposedFor + 1 : 0;
        if (exposedFor < 10)
            return;
        poll.stop();
        std::fprintf(stderr, "autostart: press\n");
        for (int run = 0; run < runs; ++run)
            form->click("ComSinusovka");
        std::fprintf(stderr, "autostart: run over\n");
        form->click("cmdKonec");
    });
    poll.start(33);
    return app.run(*form);
}
