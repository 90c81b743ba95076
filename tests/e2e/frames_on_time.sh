#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# While a run lasts, the X server receives new drawing frame after frame,
# the first soon after the key press that starts the run. Measured from
# outside the program with the DAMAGE extension, at the fast end (delay 1,
# a run of a few hundredths of a second) and the slow end (30000).
#
# The exact beat (one present a frame, the first at once) is the frame
# clock's, tested on virtual time in forms_test, and the rates on a quiet
# machine are bench/frame_rates.sh's. Here the bounds are what a machine
# busy with other work cannot break: frames keep coming (at least 20 a
# second at the slow end, where Xvfb's refresh gives 60), none half a
# second after the one before, the first within half a second of the
# press. Each end gets up to three runs and passes on the first that keeps
# these; every run is logged with its figures.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

readonly MIN_RATE=20 MAX_FIRST_MS=500 MAX_GAP_MS=500
# Damage above the drawing band (the Start button's look as it is pressed)
# is not the run's.
readonly BAND_TOP=111

measure() {
    local end=$1 try out updates rate gap first ok
    for try in 1 2 3; do
        out=$(e2e_probe frames --press space --below $BAND_TOP --quiet 0.5 --limit 60) \
            || e2e_fail "$end end: the probe failed: $out"
        updates=$(e2e_value updates "$out") rate=$(e2e_value rate_per_s "$out")
        gap=$(e2e_value longest_gap_ms "$out") first=$(e2e_value first_ms "$out")
        e2e_log "$end end, run $try: $updates updates over $(e2e_value span_ms "$out") ms, $rate a second, longest gap $gap ms, first $first ms after the press"
        ok=1
        (($(echo "$first >= 0 && $first <= $MAX_FIRST_MS && $gap <= $MAX_GAP_MS" | bc))) || ok=0
        # A run at the fast end is over within a few frames: its rate is
        # then what its gaps say.
        [[ $end == slow ]] && { (($(echo "$rate >= $MIN_RATE" | bc))) || ok=0; }
        ((updates >= 2)) || ok=0
        if ((ok)); then
            e2e_pass "$end end: $updates updates, $rate a second, longest gap $gap ms, first $first ms after the press"
            return 0
        fi
    done
    e2e_fail "$end end: no run of three kept time (at least $MIN_RATE a second, gaps of at most $MAX_GAP_MS ms, the first within $MAX_FIRST_MS ms)"
}

e2e_start_xvfb
e2e_start_program
e2e_wait_window
timeout 10 xdotool windowfocus --sync "$E2E_WIN" || e2e_fail "cannot focus window $E2E_WIN"
measure fast
e2e_set_longest_delay
# Back to Start, which takes Space.
e2e_keys shift+Tab shift+Tab
measure slow
e2e_expect_finished_picture "$(e2e_capture finished)"
