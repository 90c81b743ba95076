// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/font_substitutes.h"
#include "core/forms/form_layout.h"

#include <QFont>
#include <QStringList>

#include <span>

namespace rt {

// The families a font name is shown with, best first. A family that is not
// installed is replaced by an installed, metric-compatible one; a symbol font
// becomes a serif face that has the Greek letters its texts are mapped to.
QStringList fontFamilies(const FontChoice& wanted);

// The font for a layout font: its families, size at 96 pixels to the inch
// (so that text keeps its size against the pixel-exact layout), weight.
QFont toQFont(const FontChoice& wanted);

// The default font of the window and of controls that set none
// (defaultFontChoice).
QFont defaultFont();

// A warning, in one line without the program's name, when a font named
// here is not installed and the metric-compatible face that stands in for
// it is not either (or, for the symbol font, the face with its Greek
// letters), naming the Debian package that brings it; empty when all is
// there. The window still opens, its texts in whatever face is found.
QString missingFontsWarning(std::span<const FontChoice> wanted);

} // namespace rt
