#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# A blind user hears the window with a real screen reader, Orca: Tab walks
# Start, Exit, the scroll bar and then the picture, which Orca speaks as an
# image with its name and what it shows: nothing yet before a run, the
# finished picture after one. Pressing Start is announced, and so is the end
# of the run, while the focus stays on Start. Orca runs with speech but no
# speech server and writes each utterance to its log, which the test reads
# line by line; each wait has its own limit.
source "$(dirname "$0")/lib.sh" || exit 2
source "$(dirname "$0")/atspi.sh" || exit 2
source "$(dirname "$0")/orca.sh" || exit 2
e2e_atspi_session "$@"
e2e_begin "$@"

readonly PICTURE="$E2E_PICTURE_NAME image."
readonly BLANK=$E2E_PICTURE_BLANK
readonly FINISHED=$E2E_PICTURE_FINISHED
readonly STARTED="notification $E2E_RUN_STARTED"
readonly ENDED="notification $E2E_RUN_ENDED"

e2e_start_xvfb
e2e_atspi_environment
# A run at a steady pace of 1 ms a count lasts more than 4 s: time for Orca
# to speak the start before the end comes.
e2e_start_program --steady-pace=1ms
e2e_wait_window
e2e_start_orca
# Without a window manager the window is active only once given the focus.
timeout 10 xdotool windowfocus --sync "$E2E_WIN" || e2e_fail "cannot focus window $E2E_WIN"
e2e_expect_speech "the window gets the focus" "Ondaro frame." "Start push button."

e2e_keys Tab
e2e_expect_speech "Tab on Start" "Exit push button."
e2e_keys Tab
e2e_expect_speech "Tab on Exit" "Pace, from fast at the left to slow at the right scroll bar 1."
e2e_keys Tab
e2e_expect_speech "Tab on the scroll bar, before a run" "$PICTURE" "$BLANK"
e2e_keys Tab
e2e_expect_speech "Tab on the picture" "Start push button."

e2e_keys space
e2e_expect_speech "Space on Start" "$STARTED" "$ENDED"
e2e_wait_first_run_end 60 >/dev/null
e2e_pass "the run has ended"

# Backwards from Start, Tab comes to the picture first.
e2e_keys shift+Tab
e2e_expect_speech "Shift+Tab on Start, after the run" "$PICTURE" "$FINISHED"
