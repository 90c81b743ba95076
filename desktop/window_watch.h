// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rt {

class Dispatcher;

// Ends the program as Exit does when the window of a form is destroyed by
// someone else (on X, another client's XDestroyWindow, as `xdotool
// windowclose` does), with status 0: while no handler runs, the form is
// closed, which unloads it; during a run the process ends at once, since
// the user can no longer see or stop the run, and a program that draws
// into no window until its run is over would look hung. A run notices at
// its next present, when the window system is served. Does nothing on other
// platforms. Called once per program.
void watchWindowsOfForms(Dispatcher& dispatcher);

} // namespace rt
