#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Input made during a run that ends in an error waits until the error has
# been reported and acknowledged, and is then handled in order, none of it
# lost: a second press of Start gives a whole run, and Exit, or closing the
# window, made after it ends the program with status 0 once that run is done.
# The program under test is Ondaro whose first run finds no number in the
# delay count at its last delayed step (ondaro_failing_run.cpp). At delay
# 30000 and a steady pace of 25 ns a count, that is 3 s after the press:
# the input is made while the run lasts, and the test makes sure the program
# has read it before the error box is up (the box would take it otherwise,
# as a modal box does).
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

# How the program is asked to end, after a second press of Start, while the
# failing run lasts.
readonly CASES='
# case                      how
exit_after_the_error        exit
close_after_the_error       close'

failing_case() {
    local name=$1 how=$2 box shown acknowledged ms clicked
    e2e_log "case $name"
    e2e_start_program --steady-pace=25ns
    e2e_wait_window
    e2e_set_longest_delay
    e2e_burst_start "$name"
    e2e_click_start # the run that fails at the end of its first pass
    clicked=$(e2e_now)
    e2e_click_start # waits for it
    case $how in
        exit) e2e_click_exit ;;
        close) e2e_close_window ;;
    esac
    # A ping sent after that input is answered once the program has read
    # everything before it; with no error box up by then, the input was
    # read while the run lasted.
    ms=$(e2e_value ping_ms "$(e2e_probe ping)")
    [[ $ms != none ]] || e2e_fail "$name: a ping after the input was not answered within 2 s"
    [[ -z $(xdotool search --onlyvisible --name '^Ondaro$' 2>/dev/null) ]] \
        || e2e_fail "$name: the error box was up before the program had read the input; the run was too short to test this"
    e2e_pass "$name: the program read the input during the run (a ping after it was answered in $ms ms, $(e2e_since "$clicked")s after the press)"
    box=$(e2e_wait_error_box 60)
    shown=$(e2e_now)
    timeout 5 import -silent -window "$box" "ppm:$E2E_WORK/$name-error-box.ppm" 2>>"$E2E_WORK/import.log" \
        || e2e_fail "$name: cannot capture the error box"
    (($(e2e_count dark "$E2E_WORK/$name-error-box.ppm" 0 0 10000 10000) > 100)) \
        || e2e_fail "$name: the error box shows no text"
    e2e_pass "$name: the error is reported in a message box"
    # The run stopped at the failing step; nothing else runs while the box
    # waits for the user.
    sleep 0.5
    e2e_alive "$E2E_PROGRAM_PID" || e2e_fail "$name: the program ended before the error was acknowledged"
    timeout 10 xdotool windowfocus --sync "$box" 2>/dev/null || e2e_fail "$name: cannot focus the error box"
    xdotool key Return
    acknowledged=$(e2e_now)
    e2e_wait_exit 60
    ((E2E_EXIT_STATUS == 0)) || e2e_fail "$name: the program ended with status $E2E_EXIT_STATUS"
    e2e_pass "$name: the program ended with status 0, $(e2e_since "$acknowledged")s after the error was acknowledged"
    e2e_burst_stop "$name"
    e2e_burst_runs "$name" "$shown"
    ((E2E_CAPTURES > 0)) || e2e_fail "$name: no capture of the window after the error box appeared"
    ((E2E_RESTARTS == 1 && E2E_PARTIAL > 0)) \
        || e2e_fail "$name: after the error the second press of Start did not give one run under way ($E2E_RESTARTS restarts, $E2E_PARTIAL of $E2E_CAPTURES captures part way)"
    e2e_pass "$name: after the error the second press of Start ran ($E2E_PARTIAL of $E2E_CAPTURES captures show it under way), then the program ended"
}

e2e_start_xvfb
if ! python3 -c '' 2>/dev/null; then
    e2e_skip_part "the case that closes the window needs python3"
fi
while read -r name how; do
    [[ -z $name || $name == \#* ]] && continue
    [[ $how == close ]] && ! python3 -c '' 2>/dev/null && continue
    failing_case "$name" "$how"
done <<<"$CASES"
