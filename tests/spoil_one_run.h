// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ondaro's first run made to fail, for the tests of a failing run on the
// desktop and in the page: at its last delayed step it finds no number in
// the delay count, and the conversion error ends the run there; the count
// is put back as the next run begins. The shipped program has no way to
// fail a run (its controls store only numbers).

#include "core/forms/canvas.h"
#include "core/forms/form.h"

#include <string>

namespace test {

constexpr int StepsPerRun = 4001;

// Hands every call on to the canvas; at the start of each animation step
// (the pen set 2 wide) it may change the delay count.
class SpoilOneRun : public rt::Surface {
public:
    explicit SpoilOneRun(rt::Form& form) : form_(form), canvas_(form.canvas()) { }

    void ScaleMode(std::int16_t mode) override { canvas_.ScaleMode(mode); }
    void DrawWidth(std::int16_t width) override
    {
        canvas_.DrawWidth(width);
        if (width != 2)
            return;
        rt::TextBox& count = form_.textBox("nSpomaleni");
        if (++steps_ == StepsPerRun) {
            saved_ = count.text();
            count.setText("Spomaleni");
        } else if (steps_ == StepsPerRun + 1) {
            count.setText(saved_);
        }
    }
    void DrawStyle(std::int16_t style) override { canvas_.DrawStyle(style); }
    void Line(float x1, float y1, float x2, float y2, std::optional<rt::Color> color) override
    {
        canvas_.Line(x1, y1, x2, y2, color);
    }
    void Circle(float x, float y, float radius, std::optional<rt::Color> color) override
    {
        canvas_.Circle(x, y, radius, color);
    }

private:
    rt::Form& form_;
    rt::Canvas& canvas_;
    int steps_ = 0;
    std::string saved_;
};

} // namespace test
