# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Helpers for end-to-end tests that hear a window through Orca, the screen
# reader, on the accessibility bus of the script's own D-Bus session. Source
# after lib.sh and atspi.sh:
#
#   e2e_atspi_session "$@"; e2e_begin "$@"; e2e_start_xvfb; e2e_atspi_environment
#   e2e_start_program; ...; e2e_start_orca
#   e2e_expect_speech "Tab on Start" "Exit push button."
#
# Orca runs with speech but no speech server and writes each utterance to
# its log (orca_speech.py), which the waits read line by line. Each wait
# has its own limit, E2E_SPEECH_LIMIT seconds (30 unless set).

# What Ondaro tells a screen reader of its picture and its runs, on both
# faces.
readonly E2E_PICTURE_NAME="Picture of a point turning on a circle and the sine curve it draws"
readonly E2E_PICTURE_BLANK="Nothing is drawn yet: the picture is empty and grey. Start draws it."
readonly E2E_PICTURE_FINISHED="Three pictures of one angle that turned from 0 to 400 degrees. Left, the complex plane: a circle on the real and imaginary axes, i, with the point at the final angle, a dotted line from the centre to it, the ring the point swept in white and a spiral that grows from the centre. Middle: a vector turning in a circle, the disc it swept in white, a second spiral, and the angle phi. Right: the sine of the angle, y, against phi = omega t on the time axis, from 0 to 400 degrees, one whole wave and a little more; a dotted line runs level from the tip of the vector to the end of the curve. Start draws it again."
readonly E2E_RUN_STARTED="Drawing the picture. Keys and clicks wait until it is finished."
readonly E2E_RUN_ENDED="The picture is finished."

E2E_SPEECH_LOG=
E2E_ORCA_PID=
E2E_HEARD=0 # lines of the log already matched
E2E_SPEECH_LIMIT=${E2E_SPEECH_LIMIT:-30}

# e2e_start_orca: starts Orca, with its settings in memory and in a folder
# of this test's own, and waits until it says that it is on.
e2e_start_orca() {
    /usr/bin/python3 -c 'import orca.orca' 2>/dev/null || e2e_skip "Orca is not installed (orca)"
    export GSETTINGS_BACKEND=memory
    mkdir "$E2E_WORK/orca-settings" || e2e_fail "cannot make Orca's settings folder"
    E2E_SPEECH_LOG=$E2E_WORK/orca.log
    setsid /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/orca_speech.py" "$E2E_SPEECH_LOG" \
        "$E2E_WORK/orca-settings" </dev/null >"$E2E_WORK/orca.out" 2>&1 &
    E2E_ORCA_PID=$!
    e2e_helper "$E2E_ORCA_PID"
    e2e_expect_speech "Orca starts" "Screen reader on."
}

# e2e_utterances: what Orca said, one utterance a line, from line
# E2E_HEARD + 1 of its log on
# ("HH:MM:SS.micro - SPEECH OUTPUT: 'TEXT'", and then the voice as a
# dictionary, "{'established': False}", or nothing -> TEXT).
e2e_utterances() {
    sed -n "$((E2E_HEARD + 1)),\$p" "$E2E_SPEECH_LOG" 2>/dev/null |
        sed -n "s/^[0-9:.]* - SPEECH OUTPUT: '\(.*\)'\( *{.*}\)\{0,1\}$/\1/p"
}

# e2e_expect_speech WHAT UTTERANCE...: waits (up to E2E_SPEECH_LIMIT
# seconds for each) until Orca has said the UTTERANCEs, one after the other
# (others may come between them), after what was heard so far.
e2e_expect_speech() {
    local what=$1 limit=$E2E_SPEECH_LIMIT start expected line n
    shift
    for expected in "$@"; do
        e2e_allow "$limit"
        start=$(e2e_now)
        while :; do
            n=$(sed -n "$((E2E_HEARD + 1)),\$p" "$E2E_SPEECH_LOG" 2>/dev/null |
                grep -n -F -m1 "SPEECH OUTPUT: '$expected'" | cut -d: -f1)
            [[ -n $n ]] && break
            if (($(echo "$(e2e_since "$start") > $limit" | bc))); then
                printf -v line '%s\n' "$(e2e_utterances)"
                e2e_fail "$what: Orca did not say '$expected' within ${limit}s; it said since:
${line:-nothing}"
            fi
            e2e_alive "$E2E_ORCA_PID" || e2e_fail "$what: Orca has ended: $(tail -n3 "$E2E_WORK/orca.out" | tr '\n' ' ')"
            sleep 0.05
        done
        E2E_HEARD=$((E2E_HEARD + n))
    done
    e2e_pass "$what: Orca said '$(printf '%s' "$*" | cut -c1-300)'"
}
