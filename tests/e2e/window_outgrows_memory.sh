#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A window made larger than memory allows, from outside and during a run,
# under a limit on the program's address space (ulimit -v): it takes a size
# whose buffer fits, and goes back to the size it had from one whose buffer
# does not. The program never ends for it: the run goes on to its end, and
# Exit then ends the program with status 0. (A sanitizer build cannot start
# under such a limit, so it does not run this test.)
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$1"

# limit (KiB)  size asked  size the window keeps
readonly CASES='
600000     3000   3000x3000
600000    32767   781x573
2000000   12000   12000x12000
2000000   20000   781x573'

# The program under the limit that ONDARO_E2E_LIMIT names.
program=$E2E_BIN
E2E_BIN=$E2E_WORK/limited
cat >"$E2E_BIN" <<EOF
#!/bin/bash
ulimit -v "\$ONDARO_E2E_LIMIT" || exit 99
exec "$program" "\$@"
EOF
chmod +x "$E2E_BIN"

# settled_size SECONDS: the window's size once it has stayed the same over
# three readings half a second apart, within SECONDS; the last one read else.
settled_size() {
    local limit=$1 start size last='' same=0
    e2e_allow "$limit"
    start=$(e2e_now)
    while :; do
        e2e_alive "$E2E_PROGRAM_PID" || e2e_fail "the program ended: $(tail -n2 "$E2E_WORK/program.log" | tr '\n' ' ')"
        size=$(e2e_client_size)
        if [[ $size == "$last" ]]; then same=$((same + 1)); else same=0; fi
        last=$size
        ((same >= 2)) && break
        (($(echo "$(e2e_since "$start") > $limit" | bc))) && break
        sleep 0.5
    done
    echo "$last"
}

e2e_start_xvfb
while read -r limit size keeps; do
    [[ -z $limit ]] && continue
    export ONDARO_E2E_LIMIT=$limit
    # 4001 steps of 30000 counts of 50 ns: a run of 6 s and more.
    e2e_start_program --steady-pace=50ns
    e2e_wait_window
    e2e_set_longest_delay
    e2e_click_start
    sleep 0.5
    xdotool windowsize "$E2E_WIN" "$size" "$size"
    got=$(settled_size 60)
    [[ $got == "$keeps" ]] || e2e_fail "ulimit -v $limit, resized to $size x $size: the window is $got, expected $keeps"
    e2e_pass "ulimit -v $limit, resized to $size x $size during a run: the window is $got and the program runs on"
    # Back at its own size the run is still going, and it ends.
    xdotool windowsize "$E2E_WIN" 781 573
    got=$(settled_size 60)
    [[ $got == 781x573 ]] || e2e_fail "the window did not go back to 781x573: it is $got"
    e2e_letters_shown "$(e2e_capture after-resize)" \
        && e2e_fail "the run ended before the window was made its own size again: make it longer"
    e2e_wait_first_run_end 120 >/dev/null
    e2e_click_exit
    e2e_wait_exit 30
    ((E2E_EXIT_STATUS == 0)) || e2e_fail "ulimit -v $limit: Exit ended the program with status $E2E_EXIT_STATUS"
    e2e_pass "ulimit -v $limit: the run went on to its end, and Exit ended the program with status 0"
done <<<"$CASES"
