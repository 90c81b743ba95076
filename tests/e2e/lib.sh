# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared helpers for the end-to-end tests. Each test script sources this file,
# starts a private Xvfb and the real program, drives the window with xdotool
# and looks at captures of it:
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_begin "$@"                 # $1: path of the ondaro binary
#   e2e_start_xvfb; e2e_start_program; e2e_wait_window
#   e2e_click_start; f=$(e2e_wait_first_run_end 30); e2e_expect_finished_picture "$f"
#
# Reporting: every check prints "PASS: ..." or "FAIL: ..." with what it saw; the
# first failed check ends the script with status 1. Missing tools end it with
# status 77, which CTest reports as skipped (scripts/test.sh, which installs
# them all, then fails the run); a case skipped for a missing tool makes the
# script end with 77 too, once the rest has passed.
#
# Captures and logs go to a scratch folder. If the script fails, the folder is
# kept as $ONDARO_E2E_ARTIFACTS/<script> (default: e2e-artifacts/ in the
# working directory, the build folder under CTest) with every capture as PNG;
# ONDARO_E2E_KEEP=1 keeps it after a pass too.
#
# Cleanup: a trap stops the program, the helpers (compositors, their D-Bus
# sessions, Orca) and Xvfb when the script ends in any way, and then any
# other process the script started and left; a watcher process does it if
# the script is killed outright. Each helper runs in a session of its own
# (e2e_helper), so that what it starts in turn is stopped with it, even once
# it has left the script's tree. ONDARO_TEST names the test in the
# environment of all of them, for scripts/subreaper.py to report.
#
# Time limits follow from what a script waits for, not from a total that a
# slow or loaded machine may overrun: each wait has its own limit (the
# program's exit, a finished run, a window), and the watcher stops a script
# only when it has neither reported progress nor begun a wait for
# $ONDARO_E2E_IDLE_LIMIT seconds (default 60) beyond that wait's limit.

set -u
set -o pipefail

readonly E2E_SKIP=77
readonly E2E_GREY=C0C0C0
# Debian's Python, which has python3-xlib, whatever python3 comes first on
# the PATH.
readonly E2E_PYTHON=/usr/bin/python3

# Client coordinates of the controls the tests use.
readonly E2E_START_AT=(608 24)   # middle of "Start" (576, 8, 65, 33)
readonly E2E_EXIT_AT=(688 24)    # middle of "Exit" (656, 8, 65, 33)

E2E_NAME=$(basename "${0%.sh}")
export ONDARO_TEST=${ONDARO_TEST:-e2e.$E2E_NAME}
E2E_BIN=
E2E_WORK=
E2E_XVFB_PID=
E2E_PROGRAM_PID=
E2E_WATCHER_PID=
E2E_HELPER_PIDS=()  # more processes to stop at the end (weston and its log)
E2E_WIN=
E2E_FAILED=0
E2E_PARTLY_SKIPPED=0
E2E_EXIT_STATUS=
E2E_T0=$(date +%s.%N)
E2E_IDLE_LIMIT=${ONDARO_E2E_IDLE_LIMIT:-60}

# --- reporting -----------------------------------------------------------

e2e_now() { date +%s.%N; }
# How long a display server or compositor may take to start.
readonly E2E_START_LIMIT=120
e2e_since() { echo "$(e2e_now) - $1" | bc; }
e2e_log() {
    e2e_allow 0
    printf '[%s %6.2fs] %s\n' "$E2E_NAME" "$(e2e_since "$E2E_T0")" "$*"
}
e2e_pass() {
    e2e_allow 0
    printf 'PASS: %s\n' "$*"
}

# e2e_allow SECONDS: the script is about to wait up to SECONDS (0 when it
# merely made progress); the watcher lets it run until then and
# E2E_IDLE_LIMIT seconds more. Only ever moves the watcher's deadline later;
# works inside $(...) too.
e2e_allow() {
    local until current
    [[ -n $E2E_WORK && -d $E2E_WORK ]] || return 0
    until=$(($(date +%s) + ${1%.*} + E2E_IDLE_LIMIT))
    current=$(cat "$E2E_WORK/deadline" 2>/dev/null) || current=0
    if ((until > current)); then
        echo "$until" >"$E2E_WORK/deadline.$BASHPID" && mv -f "$E2E_WORK/deadline.$BASHPID" "$E2E_WORK/deadline"
    fi
    return 0
}

# e2e_fail MESSAGE: reports a failed check and ends the script, also when
# called inside $(...), where exit alone would end only the subshell.
e2e_fail() {
    printf 'FAIL: %s\n' "$*" >&2
    E2E_FAILED=1
    if ((BASH_SUBSHELL > 0)); then
        { : >"$E2E_WORK/failed"; } 2>/dev/null
        kill -TERM $$ 2>/dev/null
    fi
    exit 1
}

e2e_skip() {
    printf 'SKIP: %s\n' "$*"
    exit "$E2E_SKIP"
}

# e2e_skip_part MESSAGE: reports a case that cannot run here; the script
# goes on with the others, and ends with status 77 if they pass.
e2e_skip_part() {
    printf 'SKIP: %s\n' "$*"
    E2E_PARTLY_SKIPPED=1
}

# --- set-up and cleanup --------------------------------------------------

# e2e_begin BINARY: checks the tools and the binary, makes the scratch folder,
# installs the traps and starts the watcher.
e2e_begin() {
    local tool
    for tool in Xvfb xdotool xwininfo import convert compare mogrify bc timeout; do
        command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
    done
    "$E2E_PYTHON" -c 'import Xlib.ext.damage' 2>/dev/null || e2e_skip "python3-xlib is not installed"
    e2e_check_fonts
    if [[ $# -lt 1 || ! -x $1 ]]; then
        echo "usage: $0 PATH-TO-ONDARO (got: ${1:-nothing})" >&2
        exit 2
    fi
    E2E_BIN=$(readlink -f "$1")
    E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/ondaro-e2e-$E2E_NAME.XXXXXX")
    trap e2e_cleanup EXIT
    trap e2e_interrupted INT TERM HUP
    e2e_start_watcher
}

# e2e_check_fonts: the captures are checked against the window drawn in the
# faces its fonts are shown with; without them the test is skipped.
e2e_check_fonts() {
    local family package
    command -v fc-list >/dev/null 2>&1 || e2e_skip "fc-list is not installed (fontconfig)"
    while IFS=: read -r family package; do
        [[ -n $(fc-list "$family" family 2>/dev/null) ]] || e2e_skip "the font $family is not installed ($package)"
    done <<<'Liberation Sans:fonts-liberation
Liberation Serif:fonts-liberation
DejaVu Serif:fonts-dejavu-core'
}

e2e_start_watcher() {
    local script=$$ work=$E2E_WORK name=$E2E_NAME idle=$E2E_IDLE_LIMIT
    e2e_allow 0
    (
        trap - EXIT INT TERM HUP
        stopped=0
        while kill -0 "$script" 2>/dev/null; do
            sleep 0.5
            deadline=$(cat "$work/deadline" 2>/dev/null) || continue
            if ((!stopped && $(date +%s) > deadline)); then
                echo "FAIL: [$name] neither progressed nor waited for anything in ${idle}s; stopped" >&2
                kill -TERM "$script" 2>/dev/null
                # Bash runs its trap only once the command it waits for ends:
                # end that command too (its other children are the program
                # and Xvfb, which the trap stops anyway; this is one of them).
                for child in $(cat "/proc/$script/task/$script/children" 2>/dev/null); do
                    ((child != BASHPID)) && kill -TERM "$child" 2>/dev/null
                done
                stopped=1
            fi
        done
        # The script is gone without cleaning up (it was killed outright).
        for f in "$work/program.pid" "$work/xvfb.pid"; do
            [[ -r $f ]] && kill -KILL "$(cat "$f")" 2>/dev/null
        done
        for f in "$work"/helper-*.pid; do
            [[ -r $f ]] && kill -KILL -- "-$(cat "$f")" "$(cat "$f")" 2>/dev/null
        done
        rm -rf "$work"
    ) </dev/null >/dev/null &
    E2E_WATCHER_PID=$!
}

e2e_interrupted() {
    [[ -e $E2E_WORK/failed ]] || e2e_log "interrupted"
    E2E_FAILED=1
    exit 1
}

e2e_cleanup() {
    local status=$? keep f started
    trap - EXIT INT TERM HUP
    ((status != 0 && status != E2E_SKIP)) && E2E_FAILED=1
    # What the script started, before stopping any of it can orphan the rest.
    started=$(e2e_descendants $$)
    [[ -n ${E2E_BURST_PID:-} ]] && kill "$E2E_BURST_PID" 2>/dev/null
    e2e_stop_program
    for f in ${E2E_HELPER_PIDS[@]+"${E2E_HELPER_PIDS[@]}"}; do e2e_stop_session "$f"; done
    if [[ -n $E2E_XVFB_PID ]]; then
        kill -TERM "$E2E_XVFB_PID" 2>/dev/null
        e2e_wait_gone "$E2E_XVFB_PID" 5 || kill -KILL "$E2E_XVFB_PID" 2>/dev/null
        wait "$E2E_XVFB_PID" 2>/dev/null
    fi
    if [[ -n $E2E_WORK && -d $E2E_WORK ]]; then
        if ((E2E_FAILED)) || [[ ${ONDARO_E2E_KEEP:-0} == 1 ]]; then
            keep=${ONDARO_E2E_ARTIFACTS:-$PWD/e2e-artifacts}/$E2E_NAME
            rm -rf "$keep"
            if mkdir -p "$keep" && cp -r "$E2E_WORK"/. "$keep"/; then
                if compgen -G "$keep/*.ppm" >/dev/null; then
                    mogrify -format png "$keep"/*.ppm 2>/dev/null && rm -f "$keep"/*.ppm
                fi
                rm -f "$keep"/*.pid "$keep"/failed
                echo "captures and logs are in $keep" >&2
            fi
        fi
        rm -rf "$E2E_WORK"
    fi
    if [[ -n $E2E_WATCHER_PID ]]; then
        # Its sleep too, which would outlive it.
        kill "$E2E_WATCHER_PID" $(e2e_descendants "$E2E_WATCHER_PID") 2>/dev/null
        wait "$E2E_WATCHER_PID" 2>/dev/null
    fi
    e2e_stop_left "$started $(e2e_descendants $$)"
    if ((E2E_FAILED)); then
        e2e_log "FAILED"
        exit 1
    fi
    if ((status == 0 && E2E_PARTLY_SKIPPED)); then
        e2e_log "passed, with cases skipped"
        exit "$E2E_SKIP"
    fi
    ((status == 0)) && e2e_log "passed"
    exit "$status"
}

# --- processes -----------------------------------------------------------

# e2e_alive PID: true while PID runs; a child that has ended but was not yet
# collected is a zombie and counts as ended.
e2e_alive() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
    [[ -n $state && $state != Z && $state != X ]]
}

# e2e_descendants PID: the processes PID started that still run, and theirs.
e2e_descendants() {
    local child
    for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
        echo "$child"
        e2e_descendants "$child"
    done
}

# e2e_session_members SID: the live processes of the session SID.
e2e_session_members() {
    local stat line state session pid
    for stat in /proc/[0-9]*/stat; do
        { IFS= read -r line <"$stat"; } 2>/dev/null || continue
        # The fields after the command's name: state, parent, group, session.
        read -r state _ _ session _ <<<"${line##*) }"
        pid=${stat#/proc/}
        [[ $session == "$1" && $state != Z && $state != X ]] && echo "${pid%/stat}"
    done
}

# e2e_stop_session PID: ends the helper PID, started with setsid (so that
# its session's id is PID), and every process of its session, which it may
# have started and left to be adopted elsewhere (dbus-run-session leaves its
# bus and its program when it is told to end): TERM, then KILL after 5 s.
e2e_stop_session() {
    local pid=$1 members i
    kill -TERM "$pid" $(e2e_session_members "$pid") 2>/dev/null
    for ((i = 0; i < 100; i++)); do
        members=$(e2e_session_members "$pid")
        [[ -z $members ]] && ! e2e_alive "$pid" && break
        sleep 0.05
    done
    kill -KILL "$pid" $members 2>/dev/null
    wait "$pid" 2>/dev/null
}

# e2e_stop_left PID...: ends those of the processes PID (the script's, taken
# before the cleanup) that still run, and says which they were.
e2e_stop_left() {
    local pid left=() i alive
    for pid in $1; do
        ((pid != BASHPID)) && e2e_alive "$pid" && left+=("$pid")
    done
    ((${#left[@]} > 0)) || return 0
    echo "stopping what the script left running: $(ps -o pid=,comm= -p "${left[*]}" | tr -s ' \n' ' ')" >&2
    kill -TERM "${left[@]}" 2>/dev/null
    for ((i = 0; i < 40; i++)); do
        alive=0
        for pid in "${left[@]}"; do e2e_alive "$pid" && alive=1; done
        ((alive)) || return 0
        sleep 0.05
    done
    kill -KILL "${left[@]}" 2>/dev/null
}

# e2e_wait_gone PID SECONDS: waits until PID has ended; false on timeout.
e2e_wait_gone() {
    local start
    start=$(e2e_now)
    while e2e_alive "$1"; do
        (($(echo "$(e2e_since "$start") > $2" | bc))) && return 1
        sleep 0.02
    done
}

# e2e_start_xvfb [SCREEN]: starts Xvfb on a free display of its own choosing
# and exports DISPLAY; SCREEN is WIDTHxHEIGHTxDEPTH, 1024x768x24 if not given.
# -noreset: by default the server resets whenever its last client leaves, as
# between two starts of the program, and refuses connections meanwhile.
e2e_start_xvfb() {
    local numfile=$E2E_WORK/display i
    : >"$numfile"
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset \
        3>"$numfile" </dev/null >"$E2E_WORK/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    echo "$E2E_XVFB_PID" >"$E2E_WORK/xvfb.pid"
    # A loaded machine may take many seconds to start a server: it is
    # waited for as long as it runs, up to E2E_START_LIMIT seconds.
    local start
    start=$(e2e_now)
    e2e_allow "$E2E_START_LIMIT"
    while (($(echo "$(e2e_since "$start") < $E2E_START_LIMIT" | bc))); do
        if grep -qx '[0-9][0-9]*' "$numfile"; then
            DISPLAY=:$(head -n1 "$numfile")
            export DISPLAY
            e2e_log "Xvfb runs on display $DISPLAY"
            return 0
        fi
        e2e_alive "$E2E_XVFB_PID" || break
        sleep 0.05
    done
    e2e_fail "Xvfb did not start within $E2E_START_LIMIT s, or ended: $(tail -n3 "$E2E_WORK/xvfb.log" | tr '\n' ' ')"
}

# Starts the program under test (its output goes to program.log). In a
# sanitizer build, a leak that libdbus makes under Qt's xcb platform is not
# reported (lsan.supp), so that the exit status tells of the program's own.
# e2e_start_weston WIDTH HEIGHT: starts weston on the X display (its X11 back
# end, so that xdotool's keys reach it), alone in a runtime folder of its
# own, with its protocol log going to proto.log; exports WAYLAND_DISPLAY and
# XDG_RUNTIME_DIR for the program and sets E2E_WESTON_WIN, weston's window
# on the X display, with the pointer in it (without a window manager the
# keyboard goes where the pointer is). kiosk-shell shows the one window in
# the middle of the output on black.
e2e_start_weston() {
    local i
    export XDG_RUNTIME_DIR=$E2E_WORK/runtime WAYLAND_DISPLAY=ondaro-e2e
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    setsid weston --backend=x11-backend.so --shell=kiosk-shell.so --socket="$WAYLAND_DISPLAY" --use-pixman \
        --width="$1" --height="$2" --idle-time=0 --no-config --debug \
        </dev/null >"$E2E_WORK/weston.log" 2>&1 &
    E2E_WESTON_PID=$!
    e2e_helper $!
    local start
    start=$(e2e_now)
    e2e_allow "$E2E_START_LIMIT"
    while (($(echo "$(e2e_since "$start") < $E2E_START_LIMIT" | bc))); do
        [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && break
        e2e_alive "${E2E_HELPER_PIDS[-1]}" || e2e_fail "weston ended: $(tail -n3 "$E2E_WORK/weston.log" | tr '\n' ' ')"
        sleep 0.1
    done
    [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || e2e_fail "weston did not start within $E2E_START_LIMIT s"
    setsid weston-debug proto </dev/null >"$E2E_WORK/proto.log" 2>&1 &
    e2e_helper $!
    E2E_WESTON_WIN=
    start=$(e2e_now)
    e2e_allow "$E2E_START_LIMIT"
    while (($(echo "$(e2e_since "$start") < $E2E_START_LIMIT" | bc))); do
        E2E_WESTON_WIN=$(xdotool search --class 'Weston Compositor' 2>/dev/null | head -n1)
        [[ -n $E2E_WESTON_WIN ]] && break
        sleep 0.1
    done
    [[ -n $E2E_WESTON_WIN ]] || e2e_fail "weston's window did not appear on the X display within $E2E_START_LIMIT s"
    xdotool mousemove --window "$E2E_WESTON_WIN" $(($1 / 2)) $(($2 - 5))
}

# e2e_helper PID: a helper started with "setsid COMMAND &", which the
# cleanup stops with its whole session (see e2e_stop_session).
e2e_helper() {
    E2E_HELPER_PIDS+=("$1")
    echo "$1" >"$E2E_WORK/helper-${#E2E_HELPER_PIDS[@]}.pid"
}

# e2e_commits [OPTION...]: when Ondaro's window committed new contents, from
# weston's protocol log; see wayland_commits.py.
e2e_commits() { "$E2E_PYTHON" "$(dirname "${BASH_SOURCE[0]}")/wayland_commits.py" "$E2E_WORK/proto.log" "Ondaro - " "$@"; }

# The window's own size, in pixels.
readonly E2E_FORM_W=781 E2E_FORM_H=573

# e2e_start_on_weston [ARGUMENT...]: Ondaro (with the arguments) on Wayland
# under weston, whose output is the window's own size (kiosk-shell then
# shows it at that size), with Qt's wayland platform, no decorations of Qt's
# own (the window's picture is the client area alone) and the client's
# protocol log on; skips where weston or qt6-wayland is missing. Waits for
# the window, finds where its client area lies in weston's output (the
# bounding box of what is not the output's black background, bordered with
# black in case the window fills it), and defines e2e_client_area SHOT OUT,
# which crops a capture to it.
e2e_start_on_weston() {
    local tool shot w h
    for tool in weston weston-debug; do
        command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
    done
    compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null \
        || e2e_skip "Qt's wayland platform (qt6-wayland) is not installed"
    e2e_start_xvfb
    e2e_start_weston "$E2E_FORM_W" "$E2E_FORM_H"
    E2E_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1 WAYLAND_DEBUG=1 e2e_start_program "$@"
    E2E_WIN=$E2E_WESTON_WIN
    e2e_wait_wayland_window
    e2e_pass "the program started on Wayland: weston shows its window"
    shot=$(e2e_capture idle)
    read -r w h E2E_AREA_X E2E_AREA_Y < <(convert "$shot" -crop "${E2E_FORM_W}x${E2E_FORM_H}+0+0" +repage \
        -bordercolor black -border 1 -format '%@' info: | tr 'x+' '  ')
    E2E_AREA_X=$((E2E_AREA_X - 1)) E2E_AREA_Y=$((E2E_AREA_Y - 1))
    [[ "$w $h" == "$E2E_FORM_W $E2E_FORM_H" ]] \
        || e2e_fail "the window in weston's output is ${w}x$h, not ${E2E_FORM_W}x$E2E_FORM_H"
    e2e_pass "the window shows at ($E2E_AREA_X, $E2E_AREA_Y) in weston's output, ${E2E_FORM_W}x$E2E_FORM_H"
}
e2e_client_area() { convert "$1" -crop "${E2E_FORM_W}x${E2E_FORM_H}+$E2E_AREA_X+$E2E_AREA_Y" +repage "$2"; }

# e2e_expect_finished_on_weston: the finished picture, as on X11, in the
# window as weston shows it. A pause in the commits of a loaded run may have
# been taken for its end: the picture is waited for (up to 120 s) as a state.
e2e_expect_finished_on_weston() {
    local waited
    e2e_allow 120
    waited=$(e2e_now)
    while :; do
        e2e_client_area "$(e2e_capture finished-on-wayland)" "$E2E_WORK/finished.ppm"
        e2e_table_holds "$E2E_WORK/finished.ppm" "$(e2e_finished_table)" && break
        (($(echo "$(e2e_since "$waited") > 120" | bc))) && break
        sleep 0.2
    done
    e2e_expect_finished_picture "$E2E_WORK/finished.ppm"
}

# e2e_weston_point X Y: points at (X, Y) of the program's window, as weston
# shows it from (E2E_AREA_X, E2E_AREA_Y) of its output, and waits (up to
# 60 s) until the window is told the pointer is there (the client's protocol
# log). Weston, loaded, has been seen to keep the window for the pointer
# where it first placed it, 390 x 24 pixels off where it shows it, so that a
# click missed: the pointer is moved out and back until the place is right.
e2e_weston_point() {
    local waited seen width height
    read -r width height < <(xdotool getdisplaygeometry)
    e2e_allow 60
    waited=$(e2e_now)
    while :; do
        xdotool mousemove --window "$E2E_WESTON_WIN" $((E2E_AREA_X + $1)) $((E2E_AREA_Y + $2))
        sleep 0.3
        seen=$(awk '/^--- start /{n=NR} {l[NR]=$0} END{for(i=n;i<=NR;i++) print l[i]}' "$E2E_WORK/program.log" \
            | grep -oE 'wl_pointer@[0-9]+\.(enter\([0-9]+, wl_surface@[0-9]+, |motion\([0-9]+, )[0-9.]+, [0-9.]+' \
            | tail -n1 | grep -oE '[0-9.]+, [0-9.]+$')
        [[ $seen == "$1.00000000, $2.00000000" ]] && return 0
        (($(echo "$(e2e_since "$waited") > 60" | bc))) \
            && e2e_fail "the pointer pointed at ($1, $2) reaches the window at (${seen:-nowhere})"
        xdotool mousemove $((width - 1)) $((height - 1))
        sleep 0.2
    done
}

# e2e_wait_wayland_window: waits (up to 30 s) for Ondaro's window to reach
# weston, and a second more for its first paint.
e2e_wait_wayland_window() {
    local start
    start=$(e2e_now)
    until [[ $(e2e_value found "$(e2e_commits)") == 1 ]]; do
        e2e_alive "$E2E_PROGRAM_PID" || e2e_fail "the program ended: $(tail -n3 "$E2E_WORK/program.log" | tr '\n' ' ')"
        (($(echo "$(e2e_since "$start") > 30" | bc))) && e2e_fail "no window titled 'Ondaro - ...' reached weston within 30 s"
        sleep 0.1
    done
    sleep 1
}

# e2e_wait_commits_end SINCE LIMIT: waits until the window has committed
# nothing for a second, the run started at SINCE being over.
e2e_wait_commits_end() {
    local last
    while :; do
        sleep 0.5
        last=$(e2e_value last_epoch "$(e2e_commits)")
        (($(echo "$(e2e_now) - $last > 1" | bc))) && return 0
        (($(echo "$(e2e_since "$1") > $2" | bc))) && e2e_fail "the run did not end within $2 s"
    done
}

# e2e_start_program [ARGUMENT...]: the arguments go to the program.
e2e_start_program() {
    echo "--- start $(date +%T.%N) $*" >>"$E2E_WORK/program.log"
    QT_QPA_PLATFORM=${E2E_PLATFORM:-xcb} \
        LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp" \
        "$E2E_BIN" "$@" </dev/null >>"$E2E_WORK/program.log" 2>&1 &
    E2E_PROGRAM_PID=$!
    echo "$E2E_PROGRAM_PID" >"$E2E_WORK/program.pid"
    E2E_WIN=
}

# Stops the program if it still runs and collects it.
e2e_stop_program() {
    [[ -n $E2E_PROGRAM_PID ]] || return 0
    if e2e_alive "$E2E_PROGRAM_PID"; then
        kill -TERM "$E2E_PROGRAM_PID" 2>/dev/null
        e2e_wait_gone "$E2E_PROGRAM_PID" 5 || kill -KILL "$E2E_PROGRAM_PID" 2>/dev/null
    fi
    wait "$E2E_PROGRAM_PID" 2>/dev/null
    E2E_PROGRAM_PID=
    E2E_WIN=
}

# e2e_record_stacks: writes where each of the program's threads is to
# stacks.txt in the scratch folder (with gdb, if installed), for a program
# that does not end when it should.
e2e_record_stacks() {
    [[ -n $E2E_PROGRAM_PID ]] && command -v gdb >/dev/null 2>&1 || return 0
    timeout 30 gdb -p "$E2E_PROGRAM_PID" -batch -ex 'thread apply all bt 30' </dev/null >"$E2E_WORK/stacks.txt" 2>&1
}

# e2e_wait_exit SECONDS: waits for the program to end by itself and sets
# E2E_EXIT_STATUS. Must not run inside $(...): only this shell can collect
# the program's status.
e2e_wait_exit() {
    e2e_allow "$1"
    e2e_wait_gone "$E2E_PROGRAM_PID" "$1" || { e2e_record_stacks; e2e_fail "the program still runs ${1}s later (its threads' stacks are in stacks.txt)"; }
    wait "$E2E_PROGRAM_PID"
    # shellcheck disable=SC2034 # for the test scripts
    E2E_EXIT_STATUS=$?
    E2E_PROGRAM_PID=
    E2E_WIN=
}

# --- the window ----------------------------------------------------------

# e2e_wait_window: waits (up to 30 s) for the program's shown top-level window,
# titled "Ondaro - ..." (Qt's hidden helper windows are also named after the
# program), and for its first paint; sets E2E_WIN.
e2e_wait_window() {
    local limit=30 start id
    e2e_allow "$limit"
    start=$(e2e_now)
    while [[ -z $E2E_WIN ]]; do
        e2e_alive "$E2E_PROGRAM_PID" \
            || e2e_fail "the program ended before its window appeared (Xvfb $(e2e_alive "$E2E_XVFB_PID" && echo runs || echo "has ended"); $(xdpyinfo >/dev/null 2>&1 && echo "the display answers" || echo "the display does not answer")): $(tail -n3 "$E2E_WORK/program.log" | tr '\n' ' ')"
        for id in $(xdotool search --onlyvisible --name '^Ondaro - ' 2>/dev/null); do
            xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && E2E_WIN=$id
        done
        if [[ -z $E2E_WIN ]]; then
            (($(echo "$(e2e_since "$start") > $limit" | bc))) \
                && e2e_fail "no window titled 'Ondaro - ...' was shown within ${limit}s"
            sleep 0.1
        fi
    done
    while (($(e2e_count nongrey "$(e2e_capture first-paint)" 576 8 65 33) < 50)); do
        (($(echo "$(e2e_since "$start") > $limit" | bc))) \
            && e2e_fail "window $E2E_WIN was not painted within ${limit}s (no button at (576, 8))"
        sleep 0.1
    done
    e2e_log "window $E2E_WIN is shown"
}

e2e_title() { xdotool getwindowname "$E2E_WIN"; }

# e2e_wait_error_box SECONDS: waits for the message box (titled with the
# program's name alone) and prints its window id.
e2e_wait_error_box() {
    local limit=$1 start id
    e2e_allow "$limit"
    start=$(e2e_now)
    while :; do
        e2e_alive "$E2E_PROGRAM_PID" || e2e_fail "the program ended instead of reporting the error"
        for id in $(xdotool search --onlyvisible --name '^Ondaro$' 2>/dev/null); do
            xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo "$id"; return 0; }
        done
        (($(echo "$(e2e_since "$start") > $limit" | bc))) && e2e_fail "no error box appeared within ${limit}s"
        sleep 0.1
    done
}

# Prints "WIDTHxHEIGHT" of the window. With no window manager there is no
# frame, so this is the client area.
e2e_client_size() {
    xwininfo -id "$E2E_WIN" | awk '$1 == "Width:" {w = $2} $1 == "Height:" {h = $2} END {print w "x" h}'
}

# e2e_click X Y: a left click at client coordinates.
e2e_click() { xdotool mousemove --window "$E2E_WIN" "$1" "$2" click 1; }
e2e_click_start() { e2e_click "${E2E_START_AT[@]}"; }
e2e_click_exit() { e2e_click "${E2E_EXIT_AT[@]}"; }

# e2e_keys KEY...: gives the window the keyboard focus (there is no window
# manager to do it) and types the keys.
e2e_keys() {
    timeout 10 xdotool windowfocus --sync "$E2E_WIN" 2>/dev/null || e2e_fail "cannot focus window $E2E_WIN"
    xdotool key "$@"
}

# e2e_probe COMMAND ARGUMENT...: looks at the window from outside with
# x11_probe.py (DAMAGE, pings, covering it); see that file.
e2e_probe() {
    "$E2E_PYTHON" "$(dirname "${BASH_SOURCE[0]}")/x11_probe.py" "$1" "$E2E_WIN" "${@:2}"
}

# e2e_value KEY TEXT: the value after "KEY " in the probe's output TEXT.
e2e_value() { awk -v k="$1" '$1 == k {print $2}' <<<"$2"; }

# Asks the window to close the way a window manager does: a WM_DELETE_WINDOW
# message (without a window manager nothing else sends one).
e2e_close_window() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$E2E_WIN" \
        || e2e_fail "could not send WM_DELETE_WINDOW to window $E2E_WIN"
}

# --- captures ------------------------------------------------------------

# e2e_capture NAME: writes the window to NAME.ppm in the scratch folder and
# prints the path. Fails the test if the program has ended.
e2e_capture() {
    e2e_try_capture "$1" || e2e_fail "cannot capture $1: $(e2e_alive "$E2E_PROGRAM_PID" && echo "import failed" || echo "the program has ended")"
}

# e2e_try_capture NAME: as e2e_capture, but returns false, without failing,
# once the window is gone. When its window does not exist, import waits for
# the user to pick one with the mouse, hence the time limit; a capture that
# merely was slow is tried again.
e2e_try_capture() {
    local f=$E2E_WORK/$1.ppm
    for _ in 1 2 3; do
        e2e_alive "$E2E_PROGRAM_PID" || return 1
        timeout 2 import -silent -window "$E2E_WIN" "ppm:$f" 2>>"$E2E_WORK/import.log" && { echo "$f"; return 0; }
        xwininfo -id "$E2E_WIN" >/dev/null 2>&1 || return 1
    done
    return 1
}

# e2e_pixel FILE X Y: the pixel's colour as six hex digits, e.g. C0C0C0.
e2e_pixel() {
    local hex
    hex=$(convert "$1" -format "%[hex:p{$2,$3}]" info:) || e2e_fail "cannot read pixel ($2, $3) of $1"
    echo "${hex:0:6}"
}

# How e2e_count picks out pixels of KIND: the chosen ones become white, the
# others black.
#   nongrey   anything but the background grey
#   dark      darker than 40 % grey: lines, dots and letters in the pen colour
#   RRGGBB    exactly that colour (through a third colour: the other pixels
#             first, then the chosen ones)
e2e_select() {
    case $1 in
        nongrey) E2E_SELECT=(-fill white +opaque "#$E2E_GREY" -fill black -opaque "#$E2E_GREY") ;;
        dark) E2E_SELECT=(-colorspace Gray -threshold 40% -negate) ;;
        [0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F])
            E2E_SELECT=(-fill "#123456" +opaque "#$1" -fill white -opaque "#$1" -fill black -opaque "#123456") ;;
        *) e2e_fail "unknown kind of pixel: $1" ;;
    esac
}

# e2e_counts FILE < ROWS: for each row "KIND X Y W H" on stdin, prints how
# many pixels of the rectangle are of KIND, one line per row. One convert
# does all rows: on a loaded machine starting it costs more than counting.
e2e_counts() {
    local file=$1 kind x y w h ops=()
    while read -r kind x y w h; do
        e2e_select "$kind"
        ops+=('(' mpr:picture -crop "${w}x$h+$x+$y" +repage "${E2E_SELECT[@]}" ')')
    done
    convert "$file" -write mpr:picture +delete "${ops[@]}" -format '%[fx:round(mean*w*h)]\n' info: \
        || e2e_fail "cannot count pixels in $file"
}

# e2e_count KIND FILE X Y W H: how many pixels of the rectangle are of KIND.
e2e_count() { e2e_counts "$2" <<<"$1 $3 $4 $5 $6"; }

# e2e_expect_table FILE TABLE: checks each row of TABLE,
#   KIND X Y W H MIN MAX WHAT...
# that MIN to MAX pixels of the rectangle are of KIND (MAX "-": no upper
# bound). Empty rows and rows starting with # are skipped.
e2e_expect_table() { e2e_check_table loud "$@"; }

# e2e_table_holds FILE TABLE: true when every row of TABLE (as for
# e2e_expect_table) holds in FILE; says nothing.
e2e_table_holds() { e2e_check_table quiet "$@"; }

# e2e_check_table loud|quiet FILE TABLE: the two above. Loud passes or fails
# the test at each row; quiet returns 1 at the first row that does not hold.
e2e_check_table() {
    local mode=$1 file=$2 rows counts i kind x y w h min max what seen
    rows=$(grep -v -e '^ *$' -e '^ *#' <<<"$3")
    mapfile -t counts < <(awk '{print $1, $2, $3, $4, $5}' <<<"$rows" | e2e_counts "$file")
    i=0
    while read -r kind x y w h min max what; do
        if [[ -z ${counts[$i]:-} ]]; then
            [[ $mode == quiet ]] && return 1
            e2e_fail "cannot count pixels in $file"
        fi
        seen="${counts[$i]} $kind pixels in ($x, $y, ${w}x$h) of $(basename "$file")"
        if ((counts[i] < min)) || { [[ $max != - ]] && ((counts[i] > max)); }; then
            [[ $mode == quiet ]] && return 1
            e2e_fail "$what: $seen, expected $min to $max"
        fi
        [[ $mode == quiet ]] || e2e_pass "$what ($seen)"
        i=$((i + 1))
    done <<<"$rows"
    return 0
}

# e2e_expect_count KIND FILE X Y W H MIN MAX WHAT: one such check.
e2e_expect_count() { e2e_expect_table "$2" "$1 $3 $4 $5 $6 $7 $8 $9"; }

# --- the picture ---------------------------------------------------------

# Where the picture's items lie, in client pixels. The circles are centred on
# (125, 200.5) and (300, 200.5) with radius 80; the sine curve runs from
# x = 480 at 30 px per radian to about (689.3, 149.3); the spirals grow from
# 8 to 48 px about (125, 200.5) and (304, 200.5).

# The letters shown only at the end of a run: NAME X Y W H of each box.
readonly E2E_LETTER_BOXES='
i              128  96 25 20
y              488  96 17 25
phi-vector     352 168 17 25
phi=omega      696 206 49 25
t              744 208 25 25'

# The picture a finished run leaves.
readonly E2E_FINISHED_PICTURE='
# kind    x   y   w  h  min max  what
000000  595 199  11  4   1   -  the time axis is black at x = 600
000000  451 199   6  4   1   -  the time axis starts at x = 450
000000  744 199   6  4   1   -  the time axis reaches x = 750
nongrey 432 196  16  9   0   0  nothing between the end of the real axis (430) and the time axis (450)
nongrey 753 190  20 15   0   0  nothing right of the time axis end (750)
nongrey   2 199  20  4   1   -  the real axis starts at the left edge
nongrey 405 199  20  4   1   -  the real axis runs on right of the vector circle
nongrey 118 286   5  8   1   -  the imaginary axis (x = 120) reaches below the complex circle
nongrey 118 101   5  6   1   -  the imaginary axis reaches above the complex circle
nongrey 298 286   5  8   1   -  the vector axis (x = 300) reaches below the vector circle
nongrey 478 286   5  8   1   -  the value axis (x = 480) reaches below the curve
nongrey 478 101   5  6   1   -  the value axis reaches above the curve
dark    123 118   5  5   1   -  the complex circle rim at its top
dark    123 278   5  5   1   -  the complex circle rim at its bottom
FFFFFF   40 195   4  4   1   -  the ring swept by the point along the complex circle is white
dark    241 255   5  5   1   -  the vector circle rim at 225 degrees
FFFFFF  330 180   1  1   1   1  the disc swept by the vector is white (330, 180)
FFFFFF  260 240   1  1   1   1  the disc swept by the vector is white (260, 240)
C0C0C0   80 240   1  1   1   1  the complex circle stays grey inside away from the spiral
dark    122 182   7  5   1   -  the spiral about the complex circle passes 17 px above its centre
dark    122 232   7  7   1   -  the spiral about the complex circle passes 35 px below its centre
dark    301 182   7  5   1   -  the second spiral passes 17 px above (304, 200.5)
dark    301 232   7  7   1   -  the second spiral passes 35 px below (304, 200.5)
dark    524 117   7  7   1   -  the sine curve has its top at about (527, 120.5)
dark    618 277   7  7   1   -  the sine curve has its bottom at about (621, 280.5)
dark    686 146   7  7   1   -  the sine curve ends at about (689.3, 149.3)
nongrey 694 110  50 85   0   0  nothing is drawn right of the end of the curve
nongrey 135 175  20 15   3   -  the dotted line from (120, 200.5) to the final point of the complex circle
nongrey 570 147  60  5  10  40  the level dotted line from the final vector tip to the curve end, dotted
nongrey 390 147  30  5   5  20  the level dotted line runs on outside the vector circle'

# e2e_expect_finished_picture FILE: checks the picture of a finished run,
# the letters included.
e2e_expect_finished_picture() { e2e_expect_table "$1" "$(e2e_finished_table)"; }

# e2e_finished_table: the table of a finished run's picture.
e2e_finished_table() {
    echo "$E2E_FINISHED_PICTURE
$(e2e_letter_rows 3 - "is shown after the run")"
}

# e2e_letter_rows MIN MAX PHRASE: table rows for e2e_expect_table that check
# the dark pixels in each letter box.
e2e_letter_rows() {
    local name x y w h
    while read -r name x y w h; do
        [[ -n $name ]] && echo "dark $x $y $w $h $1 $2 the letter box '$name' $3"
    done <<<"$E2E_LETTER_BOXES"
}

# e2e_letters_shown FILE: true when the letter boxes shown at the end of a
# run show (the "phi = omega" box under the end of the time axis, where
# nothing else is ever drawn).
e2e_letters_shown() { (($(e2e_count dark "$1" 696 206 49 25) > 0)); }

# e2e_curve_reaches FILE...: for each capture, one line "REACH BEGUN FRAME":
#   REACH  the rightmost column of the sine curve (0 when none is drawn);
#          left out are the value axis, the rows of the time axis and the
#          "y" box
#   BEGUN  how many curve pixels lie near its start, x = 483 to 519
#   FRAME  how many pixels of the value axis show below the curve, at
#          y = 285 to 295: none while Start paints the band grey row by row
#          from the bottom up and has not yet drawn the axes again; the old
#          picture's upper part then still shows and is no state of a run
# One convert reads all captures, each cut to the graph as it is read.
e2e_curve_reaches() {
    local f ops=() count box begun frame w x
    (($# > 0)) || return 0
    for f in "$@"; do
        ops+=('(' "${f}[212x179+483+122]" +repage -fill "#$E2E_GREY" -draw 'rectangle 0,76 211,81'
            -fill white +opaque "#$E2E_GREY" -fill black -opaque "#$E2E_GREY"
            '(' +clone -crop 37x76+0+0 +repage ')' ')'
            '(' "${f}[3x11+479+285]" +repage -fill white +opaque "#$E2E_GREY" -fill black -opaque "#$E2E_GREY" ')')
    done
    convert "${ops[@]}" -format '%[fx:round(mean*w*h)] %@\n' info: 2>>"$E2E_WORK/convert.log" |
        while read -r count box && read -r begun _ && read -r frame _; do
            if ((count == 0)); then
                echo "0 0 $frame"
            else
                # box is WxH+X+Y of the curve's pixels
                w=${box%%x*} x=${box#*+}
                x=${x%%+*}
                echo "$((483 + x + w - 1)) $begun $frame"
            fi
        done
}

# e2e_curve_reach FILE: how far the curve is drawn in one capture.
e2e_curve_reach() {
    local reach
    read -r reach _ < <(e2e_curve_reaches "$1")
    [[ -n ${reach:-} ]] || e2e_fail "cannot read the curve in $1"
    echo "$reach"
}

# e2e_wait_first_run_end SECONDS [NAME]: captures until the first run of this
# program's life has finished (the letters show) and prints the capture.
e2e_wait_first_run_end() {
    local limit=$1 name=${2:-run-end} start f
    e2e_allow "$limit"
    start=$(e2e_now)
    while :; do
        f=$(e2e_capture "$name")
        e2e_letters_shown "$f" && { echo "$f"; return 0; }
        (($(echo "$(e2e_since "$start") > $limit" | bc))) \
            && e2e_fail "the run did not finish within ${limit}s (the letters stayed hidden; see $(basename "$f"))"
        sleep 0.05
    done
}

# Moves the scroll bar to its far end, delay 30000, with the keyboard: Start
# has the focus, Tab goes to Exit, then to the scroll bar, End moves it to its
# maximum. Checks that the thumb went from the left end of the trough to the
# right end: the colours at the two sample points swap.
e2e_set_longest_delay() {
    local before after i l0 r0 l1 r1
    before=$(e2e_capture scroll-bar-at-1)
    l0=$(e2e_pixel "$before" 330 48)
    r0=$(e2e_pixel "$before" 414 48)
    [[ $l0 != "$r0" ]] || e2e_fail "scroll bar at 1: thumb (330, 48) and trough (414, 48) look alike, #$l0"
    e2e_keys Tab Tab End
    for ((i = 0; i < 100; i++)); do
        after=$(e2e_capture scroll-bar-at-30000)
        l1=$(e2e_pixel "$after" 330 48)
        r1=$(e2e_pixel "$after" 414 48)
        if [[ $l1 == "$r0" && $r1 == "$l0" ]]; then
            e2e_pass "Tab, Tab, End moves the scroll bar's thumb to the right end"
            return 0
        fi
        sleep 0.05
    done
    e2e_fail "after Tab, Tab, End the scroll bar shows #$l1 at (330, 48) and #$r1 at (414, 48); at 1 it showed #$l0 and #$r0"
}

# --- captures during runs ------------------------------------------------
#
# A run lasts a fraction of a second, so a capture loop must not wait for the
# analysis: a background capturer takes captures back to back, and the test
# reads them afterwards. Each capture is listed in BURST.list as
# "START-TIME PATH", START-TIME being when the capture began.

# e2e_burst_start NAME: starts capturing the window until e2e_burst_stop or
# until the window is gone.
e2e_burst_start() {
    local name=$1 list=$E2E_WORK/$1.list
    : >"$list"
    rm -f "$E2E_WORK/$name.stop"
    (
        trap - EXIT INT TERM HUP
        i=0
        while [[ ! -e $E2E_WORK/$name.stop ]]; do
            begun=$(e2e_now)
            f=$(e2e_try_capture "$name-tmp") || break
            g=$(printf '%s/%s-%03d.ppm' "$E2E_WORK" "$name" "$i")
            mv "$f" "$g" && echo "$begun $g" >>"$list"
            i=$((i + 1))
        done
    ) </dev/null >/dev/null 2>>"$E2E_WORK/import.log" &
    E2E_BURST_PID=$!
}

# e2e_burst_stop NAME: ends the capturer.
e2e_burst_stop() {
    [[ -n ${E2E_BURST_PID:-} ]] || return 0
    : >"$E2E_WORK/$1.stop"
    wait "$E2E_BURST_PID" 2>/dev/null
    E2E_BURST_PID=
}

# e2e_burst_latest NAME: the newest capture of the burst (empty if none yet).
e2e_burst_latest() { tail -n1 "$E2E_WORK/$1.list" | cut -d' ' -f2; }

# e2e_picture_complete FILE: true when FILE shows the end of a run: the curve
# drawn to its end and the level dotted line, the last thing a run draws.
e2e_picture_complete() {
    (($(e2e_count nongrey "$1" 570 147 60 5) >= 10)) && (($(e2e_curve_reach "$1") >= 686))
}

# e2e_burst_wait_settled NAME SECONDS: waits until the window shows the end
# of a run and still shows the very same picture twice more, 0.4 s apart:
# queued presses of Start would have started another run by then. Prints the
# last capture.
e2e_burst_wait_settled() {
    local name=$1 limit=$2 start f g same
    e2e_allow "$limit"
    start=$(e2e_now)
    while :; do
        (($(echo "$(e2e_since "$start") > $limit" | bc))) \
            && e2e_fail "the window did not settle on a finished run within ${limit}s (last capture: $(basename "$(e2e_burst_latest "$name")"))"
        e2e_alive "$E2E_PROGRAM_PID" || e2e_fail "the program ended while runs were expected"
        sleep 0.1
        f=$(e2e_burst_latest "$name")
        if [[ -z $f ]] || ! e2e_picture_complete "$f"; then
            continue
        fi
        same=0
        for _ in 1 2; do
            sleep 0.4
            g=$(e2e_burst_latest "$name")
            [[ $(compare -metric AE "$f" "$g" null: 2>&1) == 0 ]] && same=$((same + 1))
        done
        ((same == 2)) && { echo "$g"; return 0; }
    done
}

# e2e_burst_runs NAME [AFTER]: looks at the burst's captures (those begun
# after the time AFTER only, if given) that show a run's frame of axes, and
# sets
#   E2E_PARTIAL  captures showing a run under way: the curve begun near
#                x = 480 but short of x = 660
#   E2E_RESTARTS times the curve started over (shrank), as when a new run
#                paints the band grey again
#   E2E_FURTHEST the furthest the curve got
#   E2E_CAPTURES how many captures were looked at
#   E2E_PARTIAL_FILES, E2E_PARTIAL_REACHES  the captures counted in
#                E2E_PARTIAL and how far the curve got in each
# Logs how far the curve got in each capture ("-" for a capture without the
# frame). A shrink is counted as a new run however far that run got before
# the capture: on a loaded machine captures come seconds apart, and a new
# run may be far along by the next one.
e2e_burst_runs() {
    local name=$1 after=${2:-0} begun f files=() reach started frame last=0 reaches="" i=0
    E2E_PARTIAL=0 E2E_RESTARTS=0 E2E_FURTHEST=0 E2E_CAPTURES=0
    E2E_PARTIAL_FILES=() E2E_PARTIAL_REACHES=()
    while read -r begun f; do
        (($(echo "$begun >= $after" | bc))) && files+=("$f")
    done <"$E2E_WORK/$name.list"
    ((${#files[@]} > 0)) || return 0
    while read -r reach started frame; do
        f=${files[$i]}
        i=$((i + 1))
        if ((frame == 0)); then
            reaches+=" -"
            continue
        fi
        E2E_CAPTURES=$((E2E_CAPTURES + 1))
        reaches+=" $reach"
        ((reach < last)) && E2E_RESTARTS=$((E2E_RESTARTS + 1))
        if ((started > 0 && reach < 660)); then
            E2E_PARTIAL=$((E2E_PARTIAL + 1))
            E2E_PARTIAL_FILES+=("$f")
            E2E_PARTIAL_REACHES+=("$reach")
        fi
        ((reach > E2E_FURTHEST)) && E2E_FURTHEST=$reach
        last=$reach
    done < <(e2e_curve_reaches "${files[@]}")
    ((i == ${#files[@]})) || e2e_fail "could read the curve in only $i of ${#files[@]} captures of '$name'"
    e2e_log "captures of '$name', the curve drawn to x =$reaches"
}

# e2e_vector_pixels FILE...: for each capture, how many dark pixels lie in
# the vector circle between 15 and 70 px from its centre, leaving out the
# axes and the box of the letter phi. While the first pass runs, that is the
# current vector, 2 px wide (about 120 pixels), and the thin remains of the
# last ones, which the white strokes have mostly painted over.
e2e_vector_pixels() {
    local mask=$E2E_WORK/vector-mask.png f ops=()
    (($# > 0)) || return 0
    # The capture is cut to (225, 126, 151x150): the centre is at (75, 74.5).
    [[ -e $mask ]] || convert -size 151x150 xc:black -fill white -draw 'circle 75,74.5 145,74.5' \
        -fill black -draw 'circle 75,74.5 90,74.5' -draw 'rectangle 73,0 77,149' \
        -draw 'rectangle 0,72 150,77' -draw 'rectangle 119,40 145,68' "$mask" \
        || e2e_fail "cannot make the mask of the vector circle"
    for f in "$@"; do
        ops+=('(' "${f}[151x150+225+126]" +repage -colorspace Gray -threshold 40% -negate
            "$mask" -compose Multiply -composite ')')
    done
    convert "${ops[@]}" -format '%[fx:round(mean*w*h)]\n' info: 2>>"$E2E_WORK/convert.log"
}

# e2e_wayland_frames LOG [MARK]: the figures of wayland_frames.py for a
# client's own protocol log (WAYLAND_DEBUG=1), a run at 1 ms a step; with
# MARK, only what follows the first line that holds it.
e2e_wayland_frames() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/wayland_frames.py" "$1" --step-ms 1 ${2:+--from-mark "$2"}
}

# The fewest frames of the window a compositor must show during a run for
# its commits to be judged against them.
readonly E2E_MIN_WAYLAND_FRAMES=10

# e2e_expect_wayland_frames WHAT LOG [MARK [RUNS]]: reads a client's own
# protocol log (after MARK, when given) with wayland_frames.py and fails
# unless the compositor showed at least E2E_MIN_WAYLAND_FRAMES frames of the
# window, at most 2 % of the commits were made while a frame callback the
# client asked for was outstanding, and at least 95 % of the compositor's
# frames got exactly one commit. The bounds are against the compositor's own
# frames, however few a loaded machine lets it show. A run's first shape is
# shown at once: of RUNS runs (1 unless given) started each straight after
# the one before, each after the first may add one such commit.
e2e_expect_wayland_frames() {
    local what=$1 frames commits early one shown runs=${4:-1}
    frames=$(e2e_wayland_frames "$2" "${3:-}")
    e2e_log "$what: $(echo $frames)"
    commits=$(e2e_value commits "$frames") early=$(e2e_value early "$frames")
    shown=$(e2e_value frames "$frames") one=$(e2e_value one_per_frame "$frames")
    commits=${commits:-0} early=${early:-0} shown=${shown:-0} one=${one:-0}
    ((shown >= E2E_MIN_WAYLAND_FRAMES)) \
        || e2e_fail "$what: the compositor showed only $shown frames of the window, where $E2E_MIN_WAYLAND_FRAMES are judged"
    ((early * 100 <= commits * 2 + (runs - 1) * 100)) \
        || e2e_fail "$what: $early of $commits commits were made while a frame callback was outstanding"
    (($(echo "$one >= 0.95" | bc))) \
        || e2e_fail "$what: only a share of $one of the compositor's frames got exactly one commit"
    e2e_pass "$what: $commits commits in $shown of the compositor's frames, $early while a frame callback was outstanding, one commit for a share of $one of them"
}

# e2e_expect_pings_answered WHEN LIMIT_MS: sends the window manager's ping
# five times, a tenth of a second apart, and fails unless each is answered
# within LIMIT_MS; WHEN ("during the run") names the moment in the messages.
e2e_expect_pings_answered() {
    local when=$1 limit=$2 worst=0 ms i
    for i in 1 2 3 4 5; do
        ms=$(e2e_value ping_ms "$(e2e_probe ping)")
        [[ $ms != none ]] || e2e_fail "ping $i $when was not answered within 2 s"
        (($(echo "$ms > $worst" | bc))) && worst=$ms
        sleep 0.1
    done
    (($(echo "$worst <= $limit" | bc))) || e2e_fail "a ping $when took $worst ms to be answered"
    e2e_pass "5 pings $when were answered, the slowest in $worst ms"
}
