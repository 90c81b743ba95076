// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/forms/form_layout.h"

#include <string_view>

namespace ondaro {

// The window frmOndaro and its 22 controls, as the runtime builds them, and
// what screen readers are told of its picture.
const rt::FormLayout& frmOndaroLayout();

// The program's web site, which the window's title names (the build's
// ONDARO_HOMEPAGE).
std::string_view homepage();

} // namespace ondaro
