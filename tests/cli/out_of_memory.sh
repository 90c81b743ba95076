#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# An allocation that fails once the runtime has started ends the process
# with status 1 and one line saying so, whichever way it fails: operator new,
# a Qt container throwing std::bad_alloc that nothing catches (which would
# otherwise abort with a core), or a write through the null pointer an
# unchecked allocation left, once the address space is gone. A fault with
# memory to spare stays the crash it is, and Qt's threads run without GLib.
#   out_of_memory.sh PATH-TO-OUT_OF_MEMORY_PROBE
set -u
probe=$1
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# HOW, then the status expected, then the one line expected on standard
# error ("-" for none) and on standard output ("-" for whatever).
readonly CASES='
new          1    ondaro: out of memory; the program cannot go on.    -
qt           1    ondaro: out of memory; the program cannot go on.    -
fault-short  1    ondaro: out of memory; the program cannot go on.    -
fault        139  -                                                   -
thread       0    -                                                   QEventDispatcherUNIX'

while read -r how want err out; do
    [[ -z $how ]] && continue
    # The line expected is the rest of the fields but the last.
    err=$(sed -E 's/ +[^ ]+$//' <<<"$err $out"); out=${out##* }
    env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen \
        bash -c 'ulimit -c 0; exec timeout 60 "$@"' _ "$probe" "$how" >"$work/out" 2>"$work/err" </dev/null
    status=$?
    verdict=
    ((status == want)) || verdict="status $status, not $want"
    if [[ $err == - ]]; then
        grep -q 'out of memory' "$work/err" && verdict+=" said out of memory"
    elif [[ $(wc -l <"$work/err") != 1 ]] || [[ $(cat "$work/err") != "$err" ]]; then
        verdict+=" standard error is not the one line '$err'"
    fi
    [[ $out == - || $(cat "$work/out") == "$out" ]] || verdict+=" standard output is not '$out'"
    if [[ -z $verdict ]]; then
        echo "PASS: $how: status $status$([[ $err == - ]] || echo ", '$err'")$([[ $out == - ]] || echo ", '$out'")"
    else
        echo "FAIL: $how:$verdict"
        sed 's/^/    out: /' "$work/out" | head -n 5
        sed 's/^/    err: /' "$work/err" | head -n 5
        failed=$((failed + 1))
    fi
done <<<"$CASES"
((failed == 0))
