// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dom.h"

#include "core/forms/form_layout.h"

#include <string>
#include <vector>

namespace web {

// What the page shows of a window built from its layout table: each control
// as an element with its place in CSS pixels (twips to pixels as on the
// desktop), its shown text, fonts, colours, visibility and stacking, listed
// in tab order (the order the elements are appended in), containers before
// what they hold.
struct PageLayout {
    std::string name;
    std::string caption;
    int width, height; // client area, CSS pixels
    std::string background;
    std::string color; // the text and pen colour
    std::string fontFamilies; // the window's default font
    int fontPixels;
    std::vector<ControlElement> controls;
};

PageLayout pageLayout(const rt::FormLayout& form);

// A colour as CSS writes it: #rrggbb.
std::string cssColor(rt::Color color);

// The CSS family list for a layout font: the families embedded in the page
// that stand in for it, as on the desktop.
std::string cssFamilies(const rt::FontChoice& font);

} // namespace web
