#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The program runs on the threads every Qt window has (its own, the X event
# reader, D-Bus): painting the large picture, at start-up and during a run,
# starts no pool of helper threads, which would cost the start-up more than
# the copy they share out.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

# thread-name	why it may be there
readonly ALLOWED='
QXcbEventQueue
QDBusConnection'

threads() { cat /proc/"$E2E_PROGRAM_PID"/task/*/comm 2>/dev/null | sort | uniq -c | tr -s ' ' | paste -sd, -; }

expect_no_helpers() {
    local what=$1 name others=()
    while read -r name; do
        [[ $name == "$(basename "$E2E_BIN" | cut -c1-15)" ]] && continue
        grep -qx "$name" <<<"$ALLOWED" || others+=("$name")
    done < <(cat /proc/"$E2E_PROGRAM_PID"/task/*/comm)
    ((${#others[@]} == 0)) || e2e_fail "$what: threads beyond the window's own: ${others[*]} (all: $(threads))"
    e2e_pass "$what: the threads are$(threads | sed 's/^/ /')"
}

e2e_start_xvfb
e2e_start_program
e2e_wait_window
expect_no_helpers "after the first frame"
e2e_click_start
e2e_wait_first_run_end 60 >/dev/null
expect_no_helpers "after a run"
