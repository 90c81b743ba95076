#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Frames on other compositors than weston, where they run here: the program,
# pressing Start by itself (ondaro_autostart) at a steady 1 ms a step (more
# runs, where the compositor shows too few frames of one), commits
# once for each frame the compositor shows and never while a frame callback
# it asked for is outstanding, read from its own protocol log. mutter runs
# headless with a virtual monitor. (kwin_wayland needs capabilities a root
# sandbox cannot give it, and sway refuses to run as root: where either
# starts, it is tested too.)
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null \
    || e2e_skip "Qt's wayland platform (qt6-wayland) is not installed"

# start_compositor NAME SOCKET: starts it in a runtime folder of its own, and
# in a D-Bus session and a process session of its own, which the cleanup
# ends as a whole.
start_compositor() {
    local name=$1 socket=$2 i
    export XDG_RUNTIME_DIR=$E2E_WORK/$name-runtime WAYLAND_DISPLAY=$socket
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    case $name in
    mutter)
        # It draws with llvmpipe. With llvmpipe's render threads, a loaded
        # machine held its frames back for seconds at a time; drawn in
        # mutter's own thread, they kept coming far more steadily.
        LP_NUM_THREADS=0 setsid dbus-run-session -- mutter --headless --wayland --no-x11 --virtual-monitor 1024x768 \
            --wayland-display="$socket" </dev/null >"$E2E_WORK/$name.log" 2>&1 &
        ;;
    kwin)
        setsid dbus-run-session -- kwin_wayland --virtual --no-lockscreen --socket "$socket" --width 1024 --height 768 \
            </dev/null >"$E2E_WORK/$name.log" 2>&1 &
        ;;
    esac
    e2e_helper $!
    # A loaded machine has it take seconds before it listens; it is waited
    # for as long as it runs, up to a minute.
    e2e_allow 60
    for ((i = 0; i < 600; i++)); do
        [[ -S $XDG_RUNTIME_DIR/$socket ]] && return 0
        e2e_alive "${E2E_HELPER_PIDS[-1]}" || return 1
        sleep 0.1
    done
    return 1
}

tested=0
for name in mutter kwin; do
    command -v "$([[ $name == kwin ]] && echo kwin_wayland || echo $name)" >/dev/null 2>&1 || {
        e2e_log "$name is not installed"
        continue
    }
    if ! start_compositor "$name" "ondaro-$name"; then
        e2e_log "$name does not start here: $(tail -n2 "$E2E_WORK/$name.log" | tr '\n' ' ')"
        continue
    fi
    unset DISPLAY
    # How many frames a run spans is the compositor's to decide: a starved
    # one shows a few a second, or none for seconds (mutter, on two cores
    # that busy loops also hold, none in 17 s). A run that spans too few to
    # judge is followed by four back to back (about 16 s), and those by
    # sixteen (about a minute); the commits are judged from the first press
    # on.
    for runs in 1 4 16; do
        e2e_allow $((runs * 30))
        ONDARO_AUTOSTART_RUNS=$runs QT_QPA_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1 WAYLAND_DEBUG=1 \
            LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp" \
            timeout 300 "$E2E_BIN" --steady-pace=1ms </dev/null >"$E2E_WORK/$name-client.log" 2>&1
        status=$?
        ((status == 0)) || e2e_fail "$name: the program ended with status $status"
        shown=$(e2e_value frames "$(e2e_wayland_frames "$E2E_WORK/$name-client.log" "autostart: press")")
        ((${shown:-0} >= E2E_MIN_WAYLAND_FRAMES)) && break
        e2e_log "$name showed ${shown:-0} frames of the window in $runs run(s)"
    done
    e2e_expect_wayland_frames "$name" "$E2E_WORK/$name-client.log" "autostart: press" "$runs"
    tested=$((tested + 1))
done
((tested > 0)) || e2e_skip "no other Wayland compositor runs here"
