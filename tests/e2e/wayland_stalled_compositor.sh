#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Ondaro on Wayland when the compositor stalls in the middle of a run, as a
# loaded machine makes it: weston (as in wayland_run.sh) is stopped while a
# run draws, longer than Qt waits for a frame callback before it takes the
# window for hidden (100 ms), and then goes on. Once it goes on while the
# run still draws, and once after the run has ended. Each run still ends
# with its finished picture on the screen, and Exit ends the program with
# status 0.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

e2e_start_on_weston --steady-pace=1ms

# stalled_run AFTER FOR: a run of about 4 s, and weston stopped (SIGSTOP)
# AFTER seconds into it for FOR seconds; then the finished picture.
stalled_run() {
    xdotool key space
    sleep "$1"
    kill -STOP "$E2E_WESTON_PID"
    sleep "$2"
    kill -CONT "$E2E_WESTON_PID"
    e2e_pass "weston was stopped for $2 s, $1 s into the run, and goes on"
    e2e_expect_finished_on_weston
}

# The run draws on after weston comes back.
stalled_run 0.3 1
# The run ends while weston is stopped.
stalled_run 0.5 5

# Exit, clicked.
e2e_weston_point "${E2E_EXIT_AT[@]}"
xdotool click 1
e2e_wait_exit 30
((E2E_EXIT_STATUS == 0)) || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
e2e_pass "Exit ended the program with status 0"
