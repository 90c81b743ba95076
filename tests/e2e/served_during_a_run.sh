#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# During a run the program keeps serving the window system, and only that:
# pings are answered, a part of the window that another window uncovers is
# painted again at once, and so is the whole window when it is unmapped and
# mapped again (minimised and restored); keys and clicks made meanwhile wait
# and are all handled after the run, in order.
#
# The runs go at a steady pace of 1 ms a count: at delay 1, 4001 steps, each
# run at least 4.001 s, so their number can be told from the time they take.
# The checks during a run are made during one at delay 5, at least 20 s, so
# that they end while it lasts however slow the machine; that they did is
# checked on the window (the run's closing letters not yet shown).
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

readonly RUN_S=4.001
readonly MAX_PING_MS=100 MAX_REPAINT_MS=50

# seconds MILLISECONDS: the time in seconds, for sleep.
seconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

e2e_start_xvfb
e2e_start_program --steady-pace=1ms
e2e_wait_window
timeout 10 xdotool windowfocus --sync "$E2E_WIN" || e2e_fail "cannot focus window $E2E_WIN"

# --- pings and repaints during one run ---------------------------------
# Delay 5 (Start has the focus; Tab, Tab: the scroll bar), then Start.
xdotool key Tab Tab Right Right Right Right shift+Tab shift+Tab
xdotool key space
sleep 0.5
e2e_expect_pings_answered "during the run" $MAX_PING_MS

# A window over the vector circle and the start of the curve, taken away.
covered=$(e2e_value covered_pixels "$(e2e_probe cover 260 120 300 160 --after $MAX_REPAINT_MS)")
((covered == 0)) || e2e_fail "$MAX_REPAINT_MS ms after another window left, $covered of its pixels still showed on Ondaro"
e2e_pass "$MAX_REPAINT_MS ms after another window over the picture left, the picture was painted there again"

# Unmapped and mapped again: within 50 ms no part of it is left black.
xdotool windowunmap --sync "$E2E_WIN"
sleep 0.2
xdotool windowmap --sync "$E2E_WIN"
sleep "$(seconds $MAX_REPAINT_MS)"
f=$(e2e_capture mapped-again)
black=$(e2e_count 000000 "$f" 0 0 781 573)
# The picture's own black (axes, spirals, the vector) is a few thousand
# pixels; a window left unpainted is black all over.
((black < 20000)) || e2e_fail "$MAX_REPAINT_MS ms after the window was mapped again $black pixels were black"
e2e_pass "$MAX_REPAINT_MS ms after the window was mapped again it was painted ($black black pixels: the picture's own)"
# Keys for the scroll bar wait too: its thumb does not move while the run
# lasts. (End, then Home: afterwards the delay is 1 again.)
before=$(e2e_pixel "$f" 330 48)
xdotool key Tab Tab End
sleep 0.3
during=$(e2e_pixel "$(e2e_capture keys-during-the-run)" 330 48)
[[ $during == "$before" ]] || e2e_fail "End moved the scroll bar's thumb during the run (#$before became #$during at (330, 48))"
e2e_pass "the scroll bar's thumb stayed where it was while the run lasted"
e2e_alive "$E2E_PROGRAM_PID" || e2e_fail "the program ended"
e2e_letters_shown "$(e2e_capture checks-done)" && e2e_fail "the checks outlasted the run; they prove nothing"
e2e_pass "the run still lasted when the checks were done"
e2e_stop_program

# --- input during a run ------------------------------------------------
# How long a whole run at delay 1 takes here: its counts' 4.001 s and the
# drawing.
e2e_start_program --steady-pace=1ms
e2e_wait_window
timeout 10 xdotool windowfocus --sync "$E2E_WIN" || e2e_fail "cannot focus window $E2E_WIN"
xdotool key space
pressed=$(e2e_now)
e2e_wait_first_run_end 60 first-run-end >/dev/null
run=$(e2e_since "$pressed")
e2e_log "the first run took ${run}s"
# Then another and, while it lasts: Space (Start has the focus again), a
# click on Start, and a request to close the window. In order, that is two
# more runs and then the end; out of order, the end would come sooner;
# anything lost or left waiting, fewer runs or no end.
xdotool key space
pressed=$(e2e_now)
sleep 0.5
xdotool key space
e2e_click_start
e2e_close_window
e2e_wait_exit 60
took=$(e2e_since "$pressed")
((E2E_EXIT_STATUS == 0)) || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
(($(echo "$took >= 3 * $RUN_S" | bc))) || e2e_fail "the program ended ${took}s after the press: fewer than three runs"
(($(echo "$took < 3.5 * $run" | bc))) || e2e_fail "the program ended ${took}s after the press: more than three runs of ${run}s"
e2e_pass "a key and a click made during a run gave two more runs, then the close request ended the program (${took}s, three runs)"
