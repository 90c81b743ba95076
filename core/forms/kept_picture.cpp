// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/forms/kept_picture.h"

#include "core/forms/controls.h"

namespace rt {

PixelRect keptPictureArea(const FormLayout& layout)
{
    if (!layout.narration)
        return {};
    const PictureNarration& n = *layout.narration;
    PixelRect area { n.left, n.top, n.width, n.height };
    for (const ControlLayout& c : layout.controls) {
        // Caption boxes lie on the window itself: their places are the window's.
        if (c.kind != ControlKind::TextBox || !c.caption || c.container)
            continue;
        area = area.united({ twipsToPixels(c.twips.left), twipsToPixels(c.twips.top), twipsToPixels(c.twips.width),
            twipsToPixels(c.twips.height) });
    }
    return area.intersected({ 0, 0, twipsToPixels(layout.clientWidth), twipsToPixels(layout.clientHeight) });
}

} // namespace rt
