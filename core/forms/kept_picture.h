// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/drawing/geometry.h"
#include "core/forms/form_layout.h"

namespace rt {

// The part of a window that a copied or saved picture shows, in pixels of
// its client area: the picture its handlers draw (the area screen readers
// are told of) with every caption box of the layout, shown or hidden, so
// that the captions over the picture and the letters inside it are kept
// with it and the kept picture has one size before and after a run. Only
// what lies inside the client area is kept. Empty for a layout that tells
// of no picture.
PixelRect keptPictureArea(const FormLayout& layout);

} // namespace rt
