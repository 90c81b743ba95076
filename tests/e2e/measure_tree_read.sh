#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Measures, not a test: how long a screen reader's full read of the
# accessible tree takes while idle and during a run. Prints one line per
# read, "idle read_ms T objects N" or "run read_ms T objects N".
#
#   bash tests/e2e/measure_tree_read.sh PATH-TO-ONDARO [READS]
#
# The run goes at a steady pace of 1 ms a count at a delay of 11: 4001 steps
# of 11 ms, more than 44 s, longer than the reads take.
source "$(dirname "$0")/lib.sh" || exit 2
source "$(dirname "$0")/atspi.sh" || exit 2
e2e_atspi_session "$@"
e2e_begin "$1"
reads=${2:-10}

e2e_start_xvfb
e2e_atspi_environment
e2e_start_program --steady-pace=1ms
e2e_wait_window
e2e_allow 300
e2e_atspi time 1 >/dev/null # the buses and the registry start
e2e_atspi time "$reads" | sed 's/^/idle /'
e2e_keys Tab Tab Next
e2e_click_start
sleep 0.5
e2e_allow 300
e2e_atspi time "$reads" | sed 's/^/run /'
e2e_alive "$E2E_PROGRAM_PID" || e2e_fail "the program has ended"
e2e_capture still-running >/dev/null
(($(e2e_count dark "$(e2e_capture after-reads)" 696 206 49 25) == 0)) \
    || e2e_fail "the run ended before the reads did; the figures are not those of a run"
