#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The keyboard works as on any desktop, in the real window: Tab and
# Shift+Tab walk Start, Exit and the scroll bar; on the scroll bar Right,
# Down and Page Down move towards the slow end (higher values), Left, Up and
# Page Up towards the fast end, Home and End go to the ends, and the mouse
# wheel keeps Qt's direction for scroll bars; Return, Enter and Space press
# the focused button. Outcomes are read as a screen reader reads them, over
# AT-SPI, and from the window itself.
source "$(dirname "$0")/lib.sh" || exit 2
source "$(dirname "$0")/atspi.sh" || exit 2
e2e_atspi_session "$@"
e2e_begin "$@"

readonly BAR="Pace, from fast at the left to slow at the right"

# The keys typed one after the other into one window, each with the control
# that has the focus when it is typed and what must follow. "wheel-down" and
# "wheel-up" turn the mouse wheel one notch over the scroll bar. Outcomes:
# "focus CONTROL", "value N" (of the scroll bar), "run" (a whole run is
# drawn), "exit" (the program ends with status 0). The scroll bar's step is
# 1, its page 10, a wheel notch 3 steps; its ends are 1 and 30000.
readonly KEY_TABLE='
# key         control     outcome
-             Start       focus Start
Tab           Start       focus Exit
Tab           Exit        focus bar
Right         bar         value 2
Down          bar         value 3
Next          bar         value 13
Left          bar         value 12
Up            bar         value 11
Prior         bar         value 1
Left          bar         value 1
End           bar         value 30000
Right         bar         value 30000
Up            bar         value 29999
Home          bar         value 1
wheel-down    bar         value 4
wheel-up      bar         value 1
shift+Tab     bar         focus Exit
shift+Tab     Exit        focus Start
Return        Start       run
-             Start       focus Start
KP_Enter      Start       run
-             Start       focus Start
space         Start       run
Tab           Start       focus Exit
Return        Exit        exit
-             Start       focus Start
Tab           Start       focus Exit
KP_Enter      Exit        exit
-             Start       focus Start
Tab           Start       focus Exit
space         Exit        exit'
# A "-" row starts the program (again) and checks where the focus is: the
# end of a program's first run shows, by the letters it reveals, so each
# key that presses Start gets a program of its own.

accessible() {
    case $1 in
        Start | Exit) echo "push button '$1'" ;;
        bar) echo "scroll bar '$BAR'" ;;
        *) e2e_fail "no control '$1' in the table" ;;
    esac
}

e2e_start_xvfb
e2e_atspi_environment
while read -r key control outcome arg; do
    [[ -z $key || $key == \#* ]] && continue
    what="$key on $control"
    if [[ $key == - ]]; then
        e2e_stop_program
        e2e_start_program
        e2e_wait_window
        timeout 10 xdotool windowfocus --sync "$E2E_WIN" || e2e_fail "cannot focus window $E2E_WIN"
        what="at start-up"
    else
        e2e_atspi focused "$(accessible "$control")" >/dev/null \
            || e2e_fail "$what: the focus is not where the table says"
        case $key in
            wheel-down) xdotool mousemove --window "$E2E_WIN" 372 48 click 5 ;;
            wheel-up) xdotool mousemove --window "$E2E_WIN" 372 48 click 4 ;;
            *) e2e_keys "$key" ;;
        esac
    fi
    case $outcome in
        focus)
            e2e_atspi focused "$(accessible "$arg")" >/dev/null || e2e_fail "$what: the focus is not on $arg"
            e2e_pass "$what: the focus is on $arg" ;;
        value)
            e2e_atspi value "$BAR" "$arg" >/dev/null || e2e_fail "$what: the scroll bar does not stand at $arg"
            e2e_pass "$what: the scroll bar stands at $arg" ;;
        run)
            e2e_wait_first_run_end 60 >/dev/null
            e2e_pass "$what: a whole run is drawn" ;;
        exit)
            e2e_wait_exit 10
            ((E2E_EXIT_STATUS == 0)) || e2e_fail "$what: the program ended with status $E2E_EXIT_STATUS"
            e2e_pass "$what: the program ends with status 0" ;;
        *) e2e_fail "unknown outcome '$outcome' in the table" ;;
    esac
done <<<"$KEY_TABLE"
