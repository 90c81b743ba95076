#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A run draws step by step while it lasts: captures taken during slow runs
# (scroll bar at 30000) show the sine curve begun but not done, and growing,
# with the current vector in the vector circle; the window then settles on
# the finished picture.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

# Even the slowest run lasts only a few tenths of a second on a fast machine,
# so three presses queue three runs in a row to watch.
readonly PRESSES=3

e2e_start_xvfb
e2e_start_program
e2e_wait_window
e2e_set_longest_delay

e2e_burst_start runs
for ((i = 0; i < PRESSES; i++)); do e2e_click_start; done
clicked=$(e2e_now)
final=$(e2e_burst_wait_settled runs 60)
e2e_log "the window settled $(e2e_since "$clicked")s after the clicks"
e2e_burst_stop runs

e2e_burst_runs runs
((E2E_PARTIAL > 0)) \
    || e2e_fail "none of $E2E_CAPTURES captures showed the curve begun near x = 480 and short of x = 660"
e2e_pass "$E2E_PARTIAL of $E2E_CAPTURES captures show a run under way: the curve begun near x = 480, not yet at x = 660"
((E2E_RESTARTS < PRESSES)) \
    || e2e_fail "the curve started over $E2E_RESTARTS times for $PRESSES presses of Start"
e2e_pass "the curve only grows within a run; it started over $E2E_RESTARTS times for $PRESSES presses of Start"

e2e_expect_finished_picture "$final"

# While a step's count-down runs, the window shows all of that step's drawing,
# the current vector included: a black line 2 px wide from the centre of the
# vector circle to its rim. Without it only the thin remains of the last
# vectors show. A capture taken between the drawings of one step may miss the
# vector, so two thirds of the captures must show it. Captures where the
# vector lies along an axis are left out.
mapfile -t vector < <(e2e_vector_pixels "${E2E_PARTIAL_FILES[@]}")
((${#vector[@]} == ${#E2E_PARTIAL_FILES[@]})) || e2e_fail "cannot count the vector's pixels in the captures"
shown=0
judged=0
seen=
for i in "${!E2E_PARTIAL_FILES[@]}"; do
    # The vector's angle follows from how far the curve got: 30 px per radian,
    # the curve's last dot reaching about 2.5 degrees ahead.
    near_axis=$(awk -v r="${E2E_PARTIAL_REACHES[$i]}" \
        'BEGIN { d = (r - 480) / 30 * 180 / 3.14159 - 2.5; m = d - 90 * int(d / 90); print (m < 10 || m > 80) }')
    ((near_axis)) && continue
    judged=$((judged + 1))
    seen+=" ${vector[$i]}"
    ((vector[i] >= 90)) && shown=$((shown + 1))
done
e2e_log "dark pixels in the vector circle of $judged captures:$seen (the vector alone is about 120)"
if ((judged < 4)); then
    e2e_log "only $judged captures of a run under way show the vector away from the axes; too few to judge it"
else
    ((3 * shown >= 2 * judged)) \
        || e2e_fail "the current vector shows in only $shown of $judged captures of a run under way"
    e2e_pass "the current vector shows in $shown of $judged captures of a run under way"
fi
