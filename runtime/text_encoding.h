#pragma once

#include "layout.h"

#include <QString>

#include <string_view>

namespace rt {

// The text a control shows for its stored text in a font of `charset`.
// Stored texts are UTF-8, so accented letters show the same whatever the
// system's locale; in a symbol font each stored character is replaced by the
// symbol that the font's published encoding puts at that code.
QString displayText(std::string_view stored, Charset charset);

} // namespace rt
