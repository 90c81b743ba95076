#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Ondaro on Wayland: under weston (its X11 back end, on a private Xvfb, so
# that xdotool's keys reach it), with Qt's wayland platform. The program
# starts; a run at a steady 1 ms a step, started with the keyboard, commits
# once for each frame the compositor shows and never while a frame callback
# it asked for is outstanding (the client's own protocol log), its first
# commit within half a second of the press (weston's log: a bound a loaded
# machine keeps; that the first shape is presented at once is the frame
# clock's, tested on virtual time); the finished picture is the one X11
# shows, and Exit ends the program with status 0.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

readonly MAX_FIRST_MS=500 BAND_TOP=111
e2e_start_on_weston --steady-pace=1ms

# A run at the fast end of the scroll bar: 1 ms a step, about 4 s. A
# machine busy with other work can hold the program back now and then, so
# the first commit gets up to three runs and passes on the first that keeps
# time; the frames are read over all of them.
for try in 1 2 3; do
    pressed=$(e2e_now)
    xdotool key space
    e2e_wait_commits_end "$pressed" 60
    out=$(e2e_commits --after "$pressed" --below $BAND_TOP)
    first=$(e2e_value first_ms "$out")
    e2e_log "run $try: the first commit $first ms after the press"
    if (($(echo "$first >= 0 && $first <= $MAX_FIRST_MS" | bc))); then
        e2e_pass "the run's first commit reached weston $first ms after the press"
        break
    fi
    ((try < 3)) || e2e_fail "in no run of three did the first commit reach weston within $MAX_FIRST_MS ms of the press"
done
e2e_expect_wayland_frames weston "$E2E_WORK/program.log"

e2e_expect_finished_on_weston

# Exit, clicked.
e2e_weston_point "${E2E_EXIT_AT[@]}"
xdotool click 1
e2e_wait_exit 30
((E2E_EXIT_STATUS == 0)) || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
e2e_pass "Exit ended the program with status 0"
