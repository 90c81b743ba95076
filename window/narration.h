// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/forms/narration.h"

namespace ondaro {

// What screen readers are told of frmOndaro's picture and its runs, on the
// desktop and in the page alike.
rt::PictureNarration pictureNarration();

} // namespace ondaro
