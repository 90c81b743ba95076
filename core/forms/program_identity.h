// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace rt {

// What the program file says about itself.
struct ProgramIdentity {
    const char* productName;
    const char* version;
    const char* internalName;
    const char* companyName;
    const char* const* const* iconImages; // the icon's images as XPM data, ending with nullptr
};

} // namespace rt
