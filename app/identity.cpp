// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/program.h"
#include "app/version.h"

namespace ondaro {

namespace {

// The icon's images, each an XPM file, which is C source.
#include "app/icons/ondaro-16.xpm"
#include "app/icons/ondaro-32-mono.xpm"
#include "app/icons/ondaro-32.xpm"

constexpr const char* const* iconImages[] = {
    ondaro_32_mono,
    ondaro_32,
    ondaro_16,
    nullptr,
};

constexpr rt::ProgramIdentity ondaroIdentity {
    "Ondaro",
    ONDARO_VERSION_TEXT,
    "ondaro",
    "Ondaro",
    iconImages,
};

} // namespace

const rt::ProgramIdentity& identity() { return ondaroIdentity; }

} // namespace ondaro
