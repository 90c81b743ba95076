// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints the texts the page shows, one line each, as
// "weight<TAB>CSS families<TAB>text", so that the page embeds exactly the
// characters its fonts must draw.

#include "page_layout.h"

#include "window/layout.h"

#include <cstdio>

int main()
{
    const web::PageLayout page = web::pageLayout(ondaro::frmOndaroLayout());
    for (const web::ControlElement& c : page.controls) {
        std::printf("%d\t%s\t%s\n", c.fontWeight, c.fontFamilies.c_str(), c.text.c_str());
        // A text box may come to hold a number.
        if (c.kind == "textbox")
            std::printf("%d\t%s\t0123456789-\n", c.fontWeight, c.fontFamilies.c_str());
    }
    return 0;
}
