// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/font_substitutes.h"
#include "core/forms/form_layout.h"

#include <QFont>
#include <QPaintDevice>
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
// The same font at `factor` times its size, for text drawn on `device`
// (whose dots per inch turn the size into points, the one size Qt holds
// in fractions); at factor 1 exactly the font above.
QFont toQFont(const FontChoice& wanted, double factor, const QPaintDevice& device);
// As above, with the letters spaced so that `text` is `factor` times as long
// as in the font at its own size, whose letters are hinted to whole pixels
// there: a text laid out against the pixels of its box keeps its place at
// any size.
QFont toQFont(const FontChoice& wanted, double factor, const QPaintDevice& device, const QString& text);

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
