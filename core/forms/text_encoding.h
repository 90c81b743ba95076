// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/form_layout.h"

#include <string>
#include <string_view>

namespace rt {

// The text a control shows for its stored text in a font of `charset`, as
// UTF-8. Stored texts are UTF-8, so accented letters show the same whatever
// the system's locale; in a symbol font each printable ASCII character is
// replaced by the symbol that the font's published encoding puts at that
// code.
std::string shownText(std::string_view stored, Charset charset);

} // namespace rt
