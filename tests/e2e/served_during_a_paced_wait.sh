#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A steady pace hands its waits to the frame clock: at the slow end of the
# scroll bar, where one step's count-down lasts seconds (30000 counts of
# 100 us or of 1 ms), the window manager's pings are answered and a part of
# the window that another window uncovers is painted again within half a
# second, not seconds later at the step's end, while the program uses
# little of a processor. (The waits' exact frames are the frame clock's,
# tested on virtual time; these bounds are what a loaded machine cannot
# break.) And Exit,
# clicked during a run of 4 s (1 ms a count at delay 1), ends the program
# as soon as the run is over: input set aside while the window system was
# served is looked at again at once when the run ends, not when something
# else happens to wake the event loop.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

readonly MAX_PING_MS=500 MAX_REPAINT_MS=500 MAX_CPU_PERCENT=10

e2e_start_xvfb
for pace in 100us 1ms; do
    e2e_log "pace $pace a count, delay 30000"
    e2e_start_program --steady-pace=$pace
    e2e_wait_window
    e2e_set_longest_delay
    e2e_keys shift+Tab shift+Tab space
    # Into the first step's count-down, at least 3 s long.
    sleep 0.5
    cpu0=$(awk '{print $14 + $15}' "/proc/$E2E_PROGRAM_PID/stat")
    started=$(e2e_now)
    e2e_expect_pings_answered "during a step's count-down at $pace" $MAX_PING_MS
    covered=$(e2e_value covered_pixels "$(e2e_probe cover 260 120 300 160 --after $MAX_REPAINT_MS)")
    ((covered == 0)) || e2e_fail "$pace: $MAX_REPAINT_MS ms after another window left, $covered of its pixels still showed"
    e2e_pass "$pace: $MAX_REPAINT_MS ms after another window over the picture left, it was painted there again"
    cpu1=$(awk '{print $14 + $15}' "/proc/$E2E_PROGRAM_PID/stat")
    elapsed=$(e2e_since "$started")
    percent=$(echo "($cpu1 - $cpu0) * 100 / $(getconf CLK_TCK) * 100 / ($elapsed * 100)" | bc)
    e2e_log "$pace: $((cpu1 - cpu0)) ticks of CPU in ${elapsed}s: ${percent}%"
    ((percent <= MAX_CPU_PERCENT)) || e2e_fail "$pace: the program used ${percent}% of a processor while its count-down waited"
    e2e_pass "$pace: the program used ${percent}% of a processor while its count-down waited"
    e2e_alive "$E2E_PROGRAM_PID" || e2e_fail "$pace: the program ended"
    e2e_stop_program
done

e2e_log "Exit during a run of 4.001 s"
e2e_start_program --steady-pace=1ms
e2e_wait_window
e2e_keys space
pressed=$(e2e_now)
sleep 0.5
e2e_click_exit
e2e_wait_exit 10
took=$(e2e_since "$pressed")
((E2E_EXIT_STATUS == 0)) || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
(($(echo "$took >= 4.001 && $took < 4.001 + 3" | bc))) \
    || e2e_fail "Exit clicked during the run ended the program ${took}s after the press, not just after the run's 4.001 s"
e2e_pass "Exit clicked during the run ended the program ${took}s after the press, as soon as the run was over"
