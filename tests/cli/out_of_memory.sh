#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# An allocation that fails once the runtime has started ends the process
# with status 1 and one line saying so, whichever way it fails: operator new,
# or a Qt container throwing std::bad_alloc that nothing catches (which would
# otherwise abort with a core).
#   out_of_memory.sh PATH-TO-OUT_OF_MEMORY_PROBE
set -u
probe=$1
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for how in new qt; do
    env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen timeout 60 "$probe" "$how" >"$work/out" 2>"$work/err" </dev/null
    status=$?
    lines=$(wc -l <"$work/err")
    if ((status == 1 && lines == 1)) && grep -qx 'ondaro: out of memory; the program cannot go on\.' "$work/err"; then
        echo "PASS: $how: status 1 and the one line '$(cat "$work/err")'"
    else
        echo "FAIL: $how: status $status, $lines lines on stderr, not status 1 and 'ondaro: out of memory; ...'"
        sed 's/^/    out: /' "$work/out" | head -n 5
        sed 's/^/    err: /' "$work/err" | head -n 5
        failed=$((failed + 1))
    fi
done
((failed == 0))
