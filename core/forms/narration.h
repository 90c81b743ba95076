// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace rt {

// What a screen reader is told about the picture a form's handlers draw, and
// about its runs; each face tells it in its own way. Texts are UTF-8.
struct PictureNarration {
    // The part of the window the picture covers, in pixels of the window.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // The control after which Tab reaches the picture (none: the face's order).
    std::string tabAfter;
    std::string name;        // what the picture is
    std::string blank;       // what it shows before the first run
    std::string drawing;     // ... while a run draws it
    std::string finished;    // ... once a run has ended
    std::string runStarted;  // said when a run starts
    std::string runEnded;    // said when it ends
};

} // namespace rt
