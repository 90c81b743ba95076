#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Input made while a run lasts waits for the run and is then handled in order:
# Exit or closing the window during a run lets the runs finish and then ends
# the program with status 0, as they do when idle; a second press of Start
# during a run gives a second complete run.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

# How the program is asked to end, and after how many presses of Start. A run
# at the slowest speed lasts only a few tenths of a second on a fast machine:
# three presses make the wait long enough to watch.
readonly END_CASES='
# case                               presses  how
exit_while_idle                      0        exit
closing_the_window_while_idle        0        close
exit_during_a_run                    3        exit
closing_the_window_during_a_run      3        close'

end_case() {
    local name=$1 presses=$2 how=$3 asked ended i
    e2e_log "case $name"
    e2e_start_program
    e2e_wait_window
    if ((presses > 0)); then
        e2e_set_longest_delay
        e2e_burst_start "$name"
        for ((i = 0; i < presses; i++)); do e2e_click_start; done
    fi
    case $how in
        exit) e2e_click_exit ;;
        close) e2e_close_window ;;
    esac
    asked=$(e2e_now)
    e2e_wait_exit 60
    ended=$(e2e_since "$asked")
    ((E2E_EXIT_STATUS == 0)) || e2e_fail "$name: the program ended with status $E2E_EXIT_STATUS"
    e2e_pass "$name: the program ended with status 0 within ${ended}s of being asked"
    if ((presses > 0)); then
        e2e_burst_stop "$name"
        # Only captures begun after the request count.
        e2e_burst_runs "$name" "$asked"
        ((E2E_PARTIAL > 0)) \
            || e2e_fail "$name: none of $E2E_CAPTURES captures after the request showed a run under way"
        e2e_pass "$name: $E2E_PARTIAL of $E2E_CAPTURES captures after the request show a run under way"
        ((E2E_RESTARTS > 0)) \
            || e2e_fail "$name: after the request no capture showed a queued run starting over; the curve reached x = $E2E_FURTHEST"
        e2e_pass "$name: after the request the queued presses of Start still ran ($E2E_RESTARTS restarts seen)"
    fi
}

e2e_start_xvfb

if ! python3 -c '' 2>/dev/null; then
    e2e_skip_part "the cases that close the window need python3"
fi
while read -r name presses how; do
    [[ -z $name || $name == \#* ]] && continue
    [[ $how == close ]] && ! python3 -c '' 2>/dev/null && continue
    end_case "$name" "$presses" "$how"
done <<<"$END_CASES"

# Two presses of Start in a row: two runs, the second painting the band over
# and starting the curve again, then the finished picture, and the program
# still answers: Exit ends it.
e2e_log "case two_presses_of_start"
e2e_start_program
e2e_wait_window
e2e_set_longest_delay
e2e_burst_start two-presses
e2e_click_start
e2e_click_start
final=$(e2e_burst_wait_settled two-presses 60)
e2e_burst_stop two-presses
e2e_burst_runs two-presses
((E2E_RESTARTS == 1)) || e2e_fail "two presses of Start: the curve started over $E2E_RESTARTS times, expected once"
e2e_pass "two presses of Start give two runs: the curve started over once"
e2e_expect_finished_picture "$final"
e2e_click_exit
asked=$(e2e_now)
e2e_wait_exit 30
((E2E_EXIT_STATUS == 0)) || e2e_fail "after two runs Exit ended the program with status $E2E_EXIT_STATUS"
e2e_pass "after two runs Exit ends the program with status 0 within $(e2e_since "$asked")s"
