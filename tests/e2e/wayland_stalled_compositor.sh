#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Ondaro on Wayland when the compositor stalls in the middle of a run, as a
# loaded machine makes it: weston (as in wayland_run.sh) is stopped for 5 s
# while a run draws, far longer than Qt waits for a frame callback before it
# takes the window for hidden, and then goes on. The run still ends with its
# finished picture on the screen, and Exit ends the program with status 0.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

e2e_start_on_weston --steady-pace=1ms

# A run of about 4 s, and weston stopped (SIGSTOP) for 5 s half a second
# into it: the run ends while the compositor is stopped.
xdotool key space
sleep 0.5
kill -STOP "$E2E_WESTON_PID"
sleep 5
kill -CONT "$E2E_WESTON_PID"
e2e_pass "weston was stopped for 5 s during the run, and goes on"

# The finished picture, as on X11. A pause in the commits of a loaded run
# may have been taken for its end: the picture is waited for as a state.
e2e_allow 120
waited=$(e2e_now)
while :; do
    e2e_client_area "$(e2e_capture finished-on-wayland)" "$E2E_WORK/finished.ppm"
    e2e_table_holds "$E2E_WORK/finished.ppm" "$(e2e_finished_table)" && break
    (($(echo "$(e2e_since "$waited") > 120" | bc))) && break
    sleep 0.2
done
e2e_expect_finished_picture "$E2E_WORK/finished.ppm"

# Exit, clicked.
e2e_weston_point "${E2E_EXIT_AT[@]}"
xdotool click 1
e2e_wait_exit 30
((E2E_EXIT_STATUS == 0)) || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
e2e_pass "Exit ended the program with status 0"
