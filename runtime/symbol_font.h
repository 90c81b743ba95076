// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout.h"

#include <string>
#include <string_view>

namespace rt {

// The character that a symbol font shows for `code`: its published encoding
// puts Greek letters on the Latin ones and mathematical signs on some of the
// punctuation. Codes outside printable ASCII are themselves.
char16_t symbolFontCharacter(char16_t code);

// The UTF-8 text a control shows for its stored UTF-8 text in a font of
// `charset`: the stored text itself, or in a symbol font each printable
// ASCII character replaced by its symbol.
std::string shownText(std::string_view stored, Charset charset);

} // namespace rt
