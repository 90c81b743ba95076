#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# When another client destroys the window (xdotool windowclose, which is
# XDestroyWindow), the program ends with status 0, as after Exit: while idle,
# and during a run at once, not when the run would have ended. Qt's requests
# for the vanished window are not reported as errors.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

# At 1 ms a count and a delay of 31, each step of a run lasts 31 ms and a
# whole run more than two minutes: the curve grows by less than 2 px a
# second.
readonly PROMPT_S=10

# expect_clean_end WHAT: the program ended with status 0 and reported no
# X error.
expect_clean_end() {
    ((E2E_EXIT_STATUS == 0)) || e2e_fail "$1: the program ended with status $E2E_EXIT_STATUS"
    ! grep -n -i 'error' "$E2E_WORK/program.log" \
        || e2e_fail "$1: the program reported errors (above, from program.log)"
    e2e_pass "$1: the program ended with status 0 and reported nothing"
}

e2e_start_xvfb

# --- idle ----------------------------------------------------------------
e2e_start_program --steady-pace=1ms
e2e_wait_window
xdotool windowclose "$E2E_WIN" || e2e_fail "xdotool could not destroy window $E2E_WIN"
e2e_wait_exit 10
expect_clean_end "the window destroyed while idle"

# --- during a run ----------------------------------------------------------
e2e_start_program --steady-pace=1ms
e2e_wait_window
timeout 10 xdotool windowfocus --sync "$E2E_WIN" || e2e_fail "cannot focus window $E2E_WIN"
# The scroll bar's page is 10: three pages from 1 make the delay 31.
e2e_keys Tab Tab Next Next Next
e2e_click_start
pressed=$(e2e_now)
# The run is under way once the curve has begun.
e2e_allow 60
while ((${reach:=0} < 486)); do
    (($(echo "$(e2e_since "$pressed") > 60" | bc))) && e2e_fail "the run did not begin the curve within 60 s"
    sleep 0.05
    reach=$(e2e_curve_reach "$(e2e_capture run-under-way)")
done
# It is slow: a second later the curve has grown by less than 10 px (at the
# delay of 1 it would have grown by some 50), so more than 19 s of the run
# are left.
sleep 1
later=$(e2e_curve_reach "$(e2e_capture a-second-later)")
((later - reach < 10)) || e2e_fail "in a second the curve grew from x = $reach to x = $later: the run is not slow enough to tell"
e2e_pass "the run is under way, slowly: in a second the curve grew from x = $reach to x = $later"
xdotool windowclose "$E2E_WIN" || e2e_fail "xdotool could not destroy window $E2E_WIN"
destroyed=$(e2e_now)
e2e_wait_exit "$PROMPT_S"
e2e_log "the program ended $(e2e_since "$destroyed")s after its window was destroyed"
expect_clean_end "the window destroyed during a run"
