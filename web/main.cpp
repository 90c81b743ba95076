// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The browser edition: the page builds the window from its layout table,
// raises its Load event, shows it and hands the user's actions to its
// handlers until it is unloaded; then the page says that Ondaro has ended.
// main returns while the page runs on.

#include "page_program.h"

int main()
{
    web::startPage();
    return 0;
}
