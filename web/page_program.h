// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace rt {
class Form;
}

namespace web {

// Reads the page's address, builds frmOndaro with its handlers over the
// browser face, raises Load and shows it. The form lives until the page
// starts it again after Exit; nullptr, with the desktop's message in the
// page instead of the window, when the address's options are bad.
rt::Form* startPage();

} // namespace web
