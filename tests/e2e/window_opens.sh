#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The real window opens with its title, size and controls and with the focus
# on Start; Space presses it, and the run leaves the whole picture with the
# letters shown. (The other tests press Start with the mouse.)
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

# What the window shows before the first run.
readonly IDLE_WINDOW='
# kind    x   y   w   h  min max  what
C0C0C0    0   0   1   1   1   1  the background is light grey at the top left
C0C0C0  780 572   1   1   1   1  the background is light grey at the bottom right
nongrey   0 100 781 200   0   0  nothing is drawn where the pictures go
nongrey   0 300 260  80   0   0  the frame of speed options stays hidden
nongrey   0 330 781 243   0   0  nothing shows below the prompt
dark    336  16  89  25  20   -  the heading "Ondaro" shows
dark    576   8  65  33  20   -  the button "Start" shows
dark    656   8  65  33  20   -  the button "Exit" shows
nongrey 304  40 137  17 500   -  the scroll bar shows
dark     64  72 129  25  20   -  the caption "complex number" shows
dark    272  72 129  24  20   -  the caption "vector ( r, phi )" shows
dark    568  72  97  19  20   -  the caption "sine function" shows
dark    264 304 233  25  50   -  the prompt "Please press button Start" shows'

e2e_start_xvfb
e2e_start_program
e2e_wait_window

title=$(e2e_title)
[[ $title == "Ondaro - "?* ]] || e2e_fail "the window title is '$title', expected 'Ondaro - ' and an address"
e2e_pass "the window title is '$title'"

size=$(e2e_client_size)
[[ $size == 781x573 ]] || e2e_fail "the client area is $size, expected 781x573"
e2e_pass "the client area is $size"

idle=$(e2e_capture idle)
e2e_expect_table "$idle" "$IDLE_WINDOW
$(e2e_letter_rows 0 0 "is hidden before the first run")"

e2e_keys space
finished=$(e2e_wait_first_run_end 60 finished)
e2e_pass "Space starts a run: Start has the keyboard focus when the window opens"
e2e_expect_finished_picture "$finished"
