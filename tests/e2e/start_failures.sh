#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the program does when it cannot start, with an X server there: a
# scale factor it cannot use (none, or one that makes the window too large
# to show or smaller than its own size), or too little memory (ulimit -v) at scales 1, 4
# and 8. Either the window opens, or the program ends by itself with status
# 1 and one line on standard error saying what failed; never a signal, never
# a process that runs on without a window.
#   start_failures.sh PATH-TO-ONDARO [--no-memory-limits]
# A sanitizer build cannot start under a limit on its address space, hence
# --no-memory-limits for it.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$1"
memory_limits=1
[[ ${2:-} == --no-memory-limits ]] && memory_limits=0

# The scale factors: ENVIRONMENT, then what the one line must match. Each
# is refused before a window is made.
readonly SCALES='
QT_SCALE_FACTOR=0            QT_SCALE_FACTOR is "0", but a scale factor must be a finite number greater than 0
QT_SCALE_FACTOR=nan          QT_SCALE_FACTOR is "nan", but
QT_SCALE_FACTOR=inf          QT_SCALE_FACTOR is "inf", but
QT_SCALE_FACTOR=-1           QT_SCALE_FACTOR is "-1", but
QT_SCALE_FACTOR=fast         QT_SCALE_FACTOR is "fast", but
QT_SCALE_FACTOR=1e9          scaled by 1e\+09 the window would be 781000000000 x 573000000000 pixels, larger than a display can show
QT_SCALE_FACTOR=42           scaled by 42 the window would be 32802 x 24066 pixels
QT_SCREEN_SCALE_FACTORS=1e9  scaled by 1e\+09 the window would be
QT_SCREEN_SCALE_FACTORS=inf  QT_SCREEN_SCALE_FACTORS is "inf", but
QT_SCREEN_SCALE_FACTORS=screen=2;other=nan  QT_SCREEN_SCALE_FACTORS is "screen=2;other=nan", but
QT_SCALE_FACTOR=1e-5         scaled by 1e-05 the window would be 0 x 0 pixels, too small to use, for Qt paints no window below its own size; set QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS to 1 or more\.$
QT_SCALE_FACTOR=1e-300       scaled by 1e-300 the window would be 0 x 0 pixels, too small to use
QT_SCALE_FACTOR=0.001        scaled by 0.001 the window would be 1 x 1 pixels, too small to use
QT_SCALE_FACTOR=0.1          scaled by 0.1 the window would be 78 x 57 pixels, too small to use
QT_SCALE_FACTOR=0.5          scaled by 0.5 the window would be 391 x 287 pixels, too small to use
QT_SCALE_FACTOR=0.99         scaled by 0.99 the window would be 773 x 567 pixels, too small to use
QT_SCREEN_SCALE_FACTORS=1e-9 scaled by 1e-09 the window would be 0 x 0 pixels, too small to use
QT_SCREEN_SCALE_FACTORS=0.5  scaled by 0.5 the window would be 391 x 287 pixels, too small to use'

# The limits on the address space, in KiB, tried at each scale: from where
# the program can just load its libraries to where it opens its window.
readonly LIMITS='80000 90000 100000 120000 150000 200000 300000 450000 700000'

# painted WINDOW X Y W H: how many pixels of the rectangle of the window are
# the window's grey, and how many are not, read from the X server directly
# (a capture of the whole window at scale 8, 6248 x 4584 pixels, takes
# seconds on a loaded machine); "0 0" when it cannot be read. A window not
# yet painted shows no grey.
painted() {
    timeout 10 "$E2E_PYTHON" -c '
import sys
from Xlib import X, display
d = display.Display()
w = d.create_resource_object("window", int(sys.argv[1]))
x, y, width, height = map(int, sys.argv[2:6])
try:
    image = w.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
except Exception:
    print(0, 0)
    sys.exit(0)
data = image.data
grey = bytes((0xC0, 0xC0, 0xC0))
same = sum(1 for i in range(0, len(data), 4) if data[i:i + 3] == grey)
print(same, len(data) // 4 - same)
' "$@" 2>>"$E2E_WORK/painted.log" || echo 0 0
}

# outcome LIMIT SCALE ENVIRONMENT...: starts the program under the limit on
# its address space (KiB, "-" for none) with the environment given, and waits
# until it ends, or shows its window painted (the Start button drawn, at
# SCALE); sets OUTCOME to "window" or "exit STATUS", and LINES and LINE from
# its standard error.
outcome() {
    local limit=$1 scale=$2 start id grey other
    shift 2
    e2e_allow 60
    mkdir -p -m 700 "$E2E_WORK/runtime"
    env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_WORK/runtime" "$@" bash -c '[[ $1 == - ]] || ulimit -v "$1" || exit 99; exec "$2"' _ "$limit" "$E2E_BIN" \
        </dev/null >"$E2E_WORK/out" 2>"$E2E_WORK/err" &
    E2E_PROGRAM_PID=$!
    echo "$E2E_PROGRAM_PID" >"$E2E_WORK/program.pid"
    E2E_WIN=
    start=$(e2e_now)
    OUTCOME=
    while [[ -z $OUTCOME ]]; do
        if ! e2e_alive "$E2E_PROGRAM_PID"; then
            wait "$E2E_PROGRAM_PID"
            OUTCOME="exit $?"
            E2E_PROGRAM_PID=
            break
        fi
        if [[ -z $E2E_WIN ]]; then
            for id in $(xdotool search --onlyvisible --name '^Ondaro - ' 2>/dev/null); do
                xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && E2E_WIN=$id
            done
        fi
        # Start (576, 8, 65 x 33) drawn, and the window's grey around it.
        if [[ -n $E2E_WIN ]] && read -r grey other < <(painted "$E2E_WIN" $((560 * scale)) 0 $((96 * scale)) $((48 * scale))) \
            && ((grey > 1000 * scale * scale && other > 50 * scale * scale)); then
            OUTCOME=window
            e2e_stop_program
        fi
        (($(echo "$(e2e_since "$start") > 60" | bc))) \
            && e2e_fail "limit $limit, $*: neither a painted window nor an end within 60 s: $(head -c 300 "$E2E_WORK/err" | tr '\n' '|')"
        [[ -n $OUTCOME ]] || sleep 0.1
    done
    LINES=$(wc -l <"$E2E_WORK/err")
    LINE=$(head -n1 "$E2E_WORK/err")
}

# The largest window, at scale 8, fits on the screen, so that its paint can
# be seen.
e2e_start_xvfb 6400x4800x24

while read -r setting pattern; do
    [[ -z $setting ]] && continue
    outcome - 1 "$setting"
    [[ $OUTCOME == "exit 1" && $LINES == 1 ]] \
        || e2e_fail "$setting: $OUTCOME with $LINES lines on stderr, not status 1 and one line: $(head -c 300 "$E2E_WORK/err" | tr '\n' '|')"
    grep -Eq "^ondaro: cannot open a window: $pattern" <<<"$LINE" \
        || e2e_fail "$setting: the line does not match /$pattern/: $LINE"
    e2e_pass "$setting: status 1 and one line, '$LINE'"
done <<<"$SCALES"

# A factor that fits still opens the window; so does 1, the smallest.
outcome - 1 QT_SCALE_FACTOR=1
[[ $OUTCOME == window ]] || e2e_fail "QT_SCALE_FACTOR=1: $OUTCOME, not a window: $LINE"
outcome - 2 QT_SCALE_FACTOR=2
[[ $OUTCOME == window ]] || e2e_fail "QT_SCALE_FACTOR=2: $OUTCOME, not a window: $LINE"
e2e_pass "QT_SCALE_FACTOR=2 still opens the window, painted"

((memory_limits)) || exit 0
for scale in 1 4 8; do
    ended=0 opened=0
    for limit in $LIMITS; do
        outcome "$limit" "$scale" QT_SCALE_FACTOR=$scale
        case $OUTCOME in
            window)
                opened=$((opened + 1))
                e2e_log "scale $scale, ulimit -v $limit: the window opened" ;;
            "exit 1")
                ((LINES == 1)) || e2e_fail "scale $scale, ulimit -v $limit: status 1 with $LINES lines on stderr: $(head -c 400 "$E2E_WORK/err" | tr '\n' '|')"
                grep -Eq '^ondaro: (cannot open a window: )?out of memory' <<<"$LINE" \
                    || e2e_fail "scale $scale, ulimit -v $limit: status 1, but the line does not say out of memory: $LINE"
                ended=$((ended + 1))
                e2e_log "scale $scale, ulimit -v $limit: status 1, '$LINE'" ;;
            *)
                e2e_fail "scale $scale, ulimit -v $limit: $OUTCOME, not status 1 or a window: $(head -c 400 "$E2E_WORK/err" | tr '\n' '|')" ;;
        esac
    done
    # The limits reach both sides at every scale, or they prove nothing.
    ((ended > 0 && opened > 0)) || e2e_fail "scale $scale: $ended limits ended the program and $opened opened the window; the limits must reach both"
    e2e_pass "scale $scale: $ended limits ended the program with status 1 and one line saying out of memory, $opened opened the window"
done
