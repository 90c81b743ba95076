// SPDX-FileCopyrightText: 2026 The Ondaro developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page as it ships, except that its first run fails at its last delayed
// step (see tests/spoil_one_run.h), for the test of errors in the page.

#include "tests/spoil_one_run.h"
#include "web/page_program.h"

int main()
{
    if (rt::Form* form = web::startPage()) {
        static test::SpoilOneRun spoiler(*form);
        form->setSurface(&spoiler);
    }
    return 0;
}
