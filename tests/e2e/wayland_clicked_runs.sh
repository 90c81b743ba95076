#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs started with the mouse on Wayland, as a user starts them: Start is
# clicked and the pointer rests on the window while the run draws, so the
# compositor shows the busy cursor over it while the program serves the
# window system. An animated cursor is one the client animates itself, a
# cursor surface committed image by image, and Qt 6.4 mishandles the frame
# callbacks that pace it.
#
# On weston (its X11 back end on a private Xvfb, xdotool moving its pointer)
# and on a headless mutter (its pointer moved through its remote-desktop
# interface, mutter_pointer.py), with the client's protocol log on, the
# program is started several times and each start gets several clicked runs
# at a steady pace. After each run the program must still be alive; no run
# may ask for frame callbacks on the cursor's surface; Exit must end the
# program with status 0. On weston, whose output can be captured, the
# pointer rests during each start's first run on a part of the window that
# no run draws on, where it must show the busy cursor, and the idle one
# after the run; during the other runs it rests on Start.
#   wayland_clicked_runs.sh PATH-TO-ONDARO [STARTS [RUNS-PER-START]]
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$1"
readonly STARTS=${2:-2} RUNS=${3:-3}
# A run's first pass lasts 4001 steps of one count each: about 1.2 s.
readonly PACE=300us
# kiosk-shell shows a window that can be resized full screen: an output of
# the window's own size shows it at that size, filling it.
E2E_AREA_X=0 E2E_AREA_Y=0
# Where the pointer rests to see the cursor: grey in every run.
readonly QUIET=(740 520)

for tool in weston weston-debug; do
    command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
done
compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null \
    || e2e_skip "Qt's wayland platform (qt6-wayland) is not installed"

# --- the program's log ---------------------------------------------------

# The program's log from line $from on: this start's part.
this_start() { tail -n +"$from" "$E2E_WORK/program.log"; }

# log_quiet SECONDS LIMIT: waits until the program's log (its protocol log
# among it) has not grown for SECONDS: the window has nothing more to show,
# and no cursor is animated.
log_quiet() {
    local size last_size=-1 since start
    start=$(e2e_now) since=$start
    e2e_allow "$2"
    while :; do
        sleep 0.2
        size=$(stat -c %s "$E2E_WORK/program.log")
        if ((size != last_size)); then
            last_size=$size since=$(e2e_now)
        elif (($(echo "$(e2e_since "$since") >= $1" | bc))); then
            return 0
        fi
        e2e_alive "$E2E_PROGRAM_PID" || return 0
        (($(echo "$(e2e_since "$start") > $2" | bc))) && e2e_fail "the program went on drawing for over $2 s"
    done
}

# died WHEN: fails, naming the program's exit status.
# picture_commits LINE: how many commits the program's log shows after its
# line LINE whose damage reaches below the window's top 70 pixels, where
# only the picture lies: a run's drawing. The controls above it, the cursor's
# surface and a click that misses Start damage none of it.
picture_commits() {
    tail -n +"$(($1 + 1))" "$E2E_WORK/program.log" \
        | grep -oE -- '-> wl_surface@[0-9]+\.(damage_buffer\([0-9]+, [0-9]+, [0-9]+, [0-9]+\)|commit\(\))' \
        | tr '(),' '   ' \
        | awk '$2 ~ /damage_buffer/ && $4 + $6 > 70 { picture = 1 } $2 ~ /commit/ { n += picture; picture = 0 } END { print n + 0 }'
}

died() {
    wait "$E2E_PROGRAM_PID"
    local status=$?
    E2E_PROGRAM_PID=
    e2e_fail "$1: the program died (status $status$( ((status > 128)) && echo ", signal $((status - 128))"))"
}

# The frame callbacks this start asked of its cursor surfaces.
cursor_frames() {
    local surfaces
    surfaces=$(grep -o 'set_cursor([0-9]*, wl_surface@[0-9]*' <(this_start) | sed 's/.*@//' | sort -u | paste -sd'|')
    [[ -n $surfaces ]] || { echo 0; return; }
    grep -cE -- "-> wl_surface@($surfaces)\\.frame\\(" <(this_start)
}

# --- the pointer, per compositor -------------------------------------------
# point_at X Y and click_at X Y take the window's own coordinates.

weston_point_at() { xdotool mousemove --window "$E2E_WESTON_WIN" $((E2E_AREA_X + $1)) $((E2E_AREA_Y + $2)); }
weston_click_at() { weston_point_at "$@" && xdotool click 1; }

mutter_pointer() {
    local answer
    echo "$*" >&"${MUTTER_POINTER[1]}"
    e2e_allow 30
    read -r -t 30 answer <&"${MUTTER_POINTER[0]}" || answer="error: no answer within 30 s"
    [[ $answer == ok ]] || e2e_fail "mutter's pointer: $* gave $answer"
}
mutter_point_at() { mutter_pointer point "$@"; }
mutter_click_at() { mutter_pointer click "$@"; }

# The pixels about the pointer resting at QUIET, from a capture of weston's
# output.
cursor_area() {
    e2e_try_capture "$1" >/dev/null || return 1
    convert "$E2E_WORK/$1.ppm" -crop "40x40+$((E2E_AREA_X + QUIET[0] - 8))+$((E2E_AREA_Y + QUIET[1] - 8))" \
        +repage "$E2E_WORK/$1-cursor.ppm"
}
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

# During a run: the busy cursor comes with the run's first frames.
expect_busy_cursor() {
    local i
    for ((i = 0; i < 30; i++)); do
        cursor_area busy || died "start $start, run 1"
        (($(differing "$E2E_WORK/idle-cursor.ppm" "$E2E_WORK/busy-cursor.ppm") > 20)) && return 0
        sleep 0.1
    done
    e2e_fail "$compositor, start $start: the pointer over the window showed no busy cursor during the run"
}

# clicked_runs COMPOSITOR: the starts and their runs, the compositor running.
clicked_runs() {
    local compositor=$1 start run pressed before commits frames waited see_cursor=0
    [[ $compositor == weston ]] && see_cursor=1
    for ((start = 1; start <= STARTS; start++)); do
        from=1
        [[ -e $E2E_WORK/program.log ]] && from=$(($(wc -l <"$E2E_WORK/program.log") + 1))
        E2E_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1 WAYLAND_DEBUG=client \
            e2e_start_program --steady-pace=$PACE
        # Captures are of weston's output.
        [[ $compositor == weston ]] && E2E_WIN=$E2E_WESTON_WIN
        # Shown once the compositor has configured the window and it has drawn.
        e2e_allow 30
        until grep -q 'xdg_toplevel@[0-9]*\.configure' <(this_start); do
            e2e_alive "$E2E_PROGRAM_PID" || died "$compositor, start $start, before its window showed"
            sleep 0.1
        done
        log_quiet 1 30
        if ((see_cursor)); then
            # kiosk-shell shows the window centred at the size it has, then
            # full screen once the client has taken the output's size: a
            # slow client is clicked only once it fills the output.
            e2e_allow 60
            waited=$(e2e_now)
            until [[ $(convert "$(e2e_capture placed)" -crop ${E2E_FORM_W}x${E2E_FORM_H}+0+0 +repage -bordercolor black -border 1 \
                -format '%@' info:) == "${E2E_FORM_W}x${E2E_FORM_H}+1+1" ]]; do
                e2e_alive "$E2E_PROGRAM_PID" || died "$compositor, start $start, before its window filled the output"
                (($(echo "$(e2e_since "$waited") > 60" | bc))) \
                    && e2e_fail "$compositor, start $start: the window did not fill weston's output within 60 s"
                sleep 0.2
            done
            # Not before the window is told where the pointer is (weston,
            # loaded, has been seen to place it wrong).
            e2e_weston_point "${QUIET[@]}"
            cursor_area idle || died "$compositor, start $start, before its first run"
        fi
        for ((run = 1; run <= RUNS; run++)); do
            pressed=$(e2e_now) before=$(wc -l <"$E2E_WORK/program.log")
            "${compositor}_click_at" "${E2E_START_AT[@]}"
            if ((run == 1 && see_cursor)); then
                "${compositor}_point_at" "${QUIET[@]}"
                expect_busy_cursor
            fi
            log_quiet 1.5 120
            e2e_alive "$E2E_PROGRAM_PID" || died "$compositor, start $start, run $run"
            # A run commits its picture at its first shape and at its end,
            # and once a compositor frame between; a click that missed Start,
            # never. (On two loaded cores weston gave a run of 1.2 s three
            # frames.) A loaded machine can hold a run back for longer than
            # the quiet taken for its end: a run is waited for until it has
            # committed its picture twice and gone quiet again.
            e2e_allow 120
            waited=$(e2e_now)
            while commits=$(picture_commits "$before"); ((commits < 2)); do
                (($(echo "$(e2e_since "$waited") > 60" | bc))) \
                    && e2e_fail "$compositor, start $start, run $run: $commits commits of the picture in 60 s: did the click reach Start?"
                e2e_alive "$E2E_PROGRAM_PID" || died "$compositor, start $start, run $run"
                sleep 0.2
            done
            log_quiet 1.5 120
            if ((run == 1 && see_cursor)); then
                cursor_area after || died "$compositor, start $start, after its first run"
                (($(differing "$E2E_WORK/idle-cursor.ppm" "$E2E_WORK/after-cursor.ppm") <= 20)) \
                    || e2e_fail "$compositor, start $start: after the run the pointer did not show the idle cursor again"
                e2e_pass "$compositor, start $start: the pointer showed the busy cursor during the run and the idle one after it"
            fi
            e2e_log "$compositor, start $start, run $run: over in $(printf %.1f "$(e2e_since "$pressed")") s, $(picture_commits "$before") commits of the picture, the program alive"
        done
        grep -q 'wl_surface@[0-9]*\.frame' <(this_start) \
            || e2e_fail "$compositor, start $start: the client's protocol log shows no frame callbacks"
        frames=$(cursor_frames)
        ((frames == 0)) || e2e_fail "$compositor, start $start: the cursor's surface asked for $frames frame callbacks (an animated cursor)"
        "${compositor}_click_at" "${E2E_EXIT_AT[@]}"
        e2e_wait_exit 30
        ((E2E_EXIT_STATUS == 0)) || e2e_fail "$compositor, start $start: Exit ended the program with status $E2E_EXIT_STATUS"
    done
    e2e_pass "$compositor: $((STARTS * RUNS)) runs clicked with the pointer left over the window, each survived, the cursor never animated; Exit ended each of $STARTS starts with status 0"
}

# --- weston --------------------------------------------------------------

e2e_start_xvfb
e2e_start_weston "$E2E_FORM_W" "$E2E_FORM_H"
clicked_runs weston

# --- mutter --------------------------------------------------------------

if ! command -v mutter >/dev/null 2>&1; then
    [[ ${CI:-} == true ]] && e2e_fail "mutter is not installed, and CI must run every end-to-end test"
    e2e_log "mutter is not installed: weston only"
    exit 0
fi
"$E2E_PYTHON" -c 'import dbus' 2>/dev/null || e2e_skip "python3-dbus is not installed"
unset DISPLAY
export XDG_RUNTIME_DIR=$E2E_WORK/mutter-runtime WAYLAND_DISPLAY=ondaro-mutter
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# A session bus of the test's own, for mutter and the pointer.
: >"$E2E_WORK/bus"
setsid dbus-daemon --session --nofork --print-address=3 3>"$E2E_WORK/bus" </dev/null >/dev/null 2>&1 &
e2e_helper $!
for ((i = 0; i < 100; i++)); do
    [[ -s $E2E_WORK/bus ]] && break
    sleep 0.05
done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$E2E_WORK/bus")
[[ -n $DBUS_SESSION_BUS_ADDRESS ]] || e2e_fail "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS
setsid mutter --headless --wayland --no-x11 --virtual-monitor 1024x768 --wayland-display="$WAYLAND_DISPLAY" \
    </dev/null >"$E2E_WORK/mutter.log" 2>&1 &
e2e_helper $!
for ((i = 0; i < 100; i++)); do
    [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && gdbus introspect --session --dest org.gnome.Mutter.RemoteDesktop \
        --object-path /org/gnome/Mutter/RemoteDesktop >/dev/null 2>&1 && break
    e2e_alive "${E2E_HELPER_PIDS[-1]}" || e2e_fail "mutter ended: $(tail -n3 "$E2E_WORK/mutter.log" | tr '\n' ' ')"
    sleep 0.1
done
coproc MUTTER_POINTER { exec "$E2E_PYTHON" "$(dirname "$0")/mutter_pointer.py" "$E2E_WORK/program.log"; }
e2e_helper "$MUTTER_POINTER_PID"
clicked_runs mutter
