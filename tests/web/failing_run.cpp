// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page as it ships, except that its first run fails at its last delayed
// step (see tests/spoil_one_run.h), for the test of errors in the page, and
// that three marks of pure red, green and blue stand at the top left of its
// picture before any run: the picture of the program itself is grey and
// black, in which red and blue swapped on the way to the canvas would not
// show.

#include "core/drawing/color.h"
#include "core/forms/canvas.h"
#include "tests/spoil_one_run.h"
#include "web/page_program.h"

int main()
{
    if (rt::Form* form = web::startPage()) {
        // Lines 4 pixels wide around the points (8, 4), (24, 4) and (40, 4)
        // of the window: red, green, blue.
        rt::Canvas& canvas = form->canvas();
        const std::int16_t mode = canvas.scaleMode();
        const std::int16_t width = canvas.drawWidth();
        canvas.ScaleMode(rt::ScalePixels);
        canvas.DrawWidth(4);
        canvas.Line(4, 4, 12, 4, rt::RGB(255, 0, 0));
        canvas.Line(20, 4, 28, 4, rt::RGB(0, 255, 0));
        canvas.Line(36, 4, 44, 4, rt::RGB(0, 0, 255));
        canvas.ScaleMode(mode);
        canvas.DrawWidth(width);
        static test::SpoilOneRun spoiler(*form);
        form->setSurface(&spoiler);
    }
    return 0;
}
