// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/drawing/image.h"
#include "core/drawing/pen.h"

namespace reference {

// rt::raster::line as it was drawn by stamping the pen's block at each pixel
// of the line, into a 32-bit image only: the pixels the rasteriser must draw.
rt::PixelRect line(rt::Image& image, rt::PointF from, rt::PointF to, const rt::raster::Pen& pen);

} // namespace reference
