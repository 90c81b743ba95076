// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace rt {
class Form;
}

namespace ondaro {

// Binds the window's own handlers: Load, the scroll bar and the three speed
// options that write the delay count, and Exit.
void bindWindowHandlers(rt::Form& form);

// The handlers themselves; each takes the window it runs on.
void frmOndaro_Load(rt::Form& form);
void HScroll1_Change(rt::Form& form);
void cmdKonec_Click(rt::Form& form);

} // namespace ondaro
