// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Interim, until the core's pace hands its waits to the frame clock itself:
// the Start run's count-down for the page. The busy count is the desktop's;
// a steady pace waits on a clock that, while it is read, shows the drawing
// and lets the browser run on the picture's beat, so that a long wait
// neither freezes the page nor changes the number of counts.

#include "scene/start_run.h"

namespace rt {
class Form;
}

namespace web {

ondaro::CountDown countDownAt(ondaro::Pace pace, rt::Form& form);

} // namespace web
