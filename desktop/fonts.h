#pragma once

#include "core/forms/form_layout.h"

#include <QFont>
#include <QStringList>

namespace rt {

// The families a font name is shown with, best first. A family that is not
// installed is replaced by an installed, metric-compatible one; a symbol font
// becomes a serif face that has the Greek letters its texts are mapped to.
QStringList fontFamilies(const FontSpec& wanted);

// The font for a layout font: its families, size at 96 pixels to the inch
// (so that text keeps its size against the pixel-exact layout), weight.
QFont toQFont(const FontSpec& wanted);

// The default font of the window and of controls that set none.
QFont defaultFont();

} // namespace rt
