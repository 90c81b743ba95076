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
e2e_atspi_session "$@"
e2e_begin "$@"
/usr/bin/python3 -c 'import orca.orca' 2>/dev/null || e2e_skip "Orca is not installed (orca)"

readonly PICTURE="Picture of a point turning on a circle and the sine curve it draws image."
readonly BLANK="Nothing is drawn yet: the picture is empty and grey. Start draws it."
readonly FINISHED="Three pictures of one angle that turned from 0 to 400 degrees. Left, the complex plane: a circle on the real and imaginary axes, i, with the point at the final angle, a dotted line from the centre to it, the ring the point swept in white and a spiral that grows from the centre. Middle: a vector turning in a circle, the disc it swept in white, a second spiral, and the angle phi. Right: the sine of the angle, y, against phi = omega t on the time axis, from 0 to 400 degrees, one whole wave and a little more; a dotted line runs level from the tip of the vector to the end of the curve. Start draws it again."
readonly STARTED="notification Drawing the picture. Keys and clicks wait until it is finished."
readonly ENDED="notification The picture is finished."

SPEECH_LOG=
HEARD=0 # lines of the log already matched

# utterances: what Orca said, one utterance a line, from line HEARD + 1 of
# its log on ("HH:MM:SS.micro - SPEECH OUTPUT: 'TEXT'VOICE" -> TEXT).
utterances() {
    sed -n "$((HEARD + 1)),\$p" "$SPEECH_LOG" 2>/dev/null |
        sed -n "s/^[0-9:.]* - SPEECH OUTPUT: '\(.*\)'[^']*$/\1/p"
}

# expect_speech WHAT UTTERANCE...: waits (up to 30 s) until Orca has said
# the UTTERANCEs, one after the other (others may come between them), after
# what was heard so far.
expect_speech() {
    local what=$1 limit=30 start expected line n
    shift
    e2e_allow "$limit"
    start=$(e2e_now)
    for expected in "$@"; do
        while :; do
            n=$(sed -n "$((HEARD + 1)),\$p" "$SPEECH_LOG" 2>/dev/null |
                grep -n -F -m1 "SPEECH OUTPUT: '$expected'" | cut -d: -f1)
            [[ -n $n ]] && break
            if (($(echo "$(e2e_since "$start") > $limit" | bc))); then
                printf -v line '%s\n' "$(utterances)"
                e2e_fail "$what: Orca did not say '$expected' within ${limit}s; it said since:
${line:-nothing}"
            fi
            e2e_alive "$ORCA_PID" || e2e_fail "$what: Orca has ended: $(tail -n3 "$E2E_WORK/orca.out" | tr '\n' ' ')"
            sleep 0.05
        done
        HEARD=$((HEARD + n))
    done
    e2e_pass "$what: Orca said '$(printf '%s' "$*" | cut -c1-300)'"
}

e2e_start_xvfb
e2e_atspi_environment
# Orca keeps its settings in memory and in a folder of this test's own.
export GSETTINGS_BACKEND=memory
mkdir "$E2E_WORK/orca-settings" || e2e_fail "cannot make Orca's settings folder"
# A run at a steady pace of 1 ms a count lasts more than 4 s: time for Orca
# to speak the start before the end comes.
e2e_start_program --steady-pace=1ms
e2e_wait_window
SPEECH_LOG=$E2E_WORK/orca.log
setsid /usr/bin/python3 "$(dirname "$0")/orca_speech.py" "$SPEECH_LOG" "$E2E_WORK/orca-settings" \
    </dev/null >"$E2E_WORK/orca.out" 2>&1 &
ORCA_PID=$!
e2e_helper "$ORCA_PID"
expect_speech "Orca starts" "Screen reader on."
# Without a window manager the window is active only once given the focus.
timeout 10 xdotool windowfocus --sync "$E2E_WIN" || e2e_fail "cannot focus window $E2E_WIN"
expect_speech "the window gets the focus" "Ondaro frame." "Start push button."

e2e_keys Tab
expect_speech "Tab on Start" "Exit push button."
e2e_keys Tab
expect_speech "Tab on Exit" "Pace, from fast at the left to slow at the right scroll bar 1."
e2e_keys Tab
expect_speech "Tab on the scroll bar, before a run" "$PICTURE" "$BLANK"
e2e_keys Tab
expect_speech "Tab on the picture" "Start push button."

e2e_keys space
expect_speech "Space on Start" "$STARTED" "$ENDED"
e2e_wait_first_run_end 60 >/dev/null
e2e_pass "the run has ended"

# Backwards from Start, Tab comes to the picture first.
e2e_keys shift+Tab
expect_speech "Shift+Tab on Start, after the run" "$PICTURE" "$FINISHED"
