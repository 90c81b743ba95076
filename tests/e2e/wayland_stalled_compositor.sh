#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Ondaro on Wayland when the compositor stalls in the middle of a run, as a
# loaded machine makes it: weston (as in wayland_run.sh) is stopped for 5 s
# while a run draws, far longer than Qt waits for a frame callback before it
# takes the window for hidden, and then goes on. The run still ends with its
# finished picture on the screen, and Exit ends the program with status 0.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

# kiosk-shell shows a window that can be resized full screen: an output of
# the window's own size shows it at that size.
readonly OUTPUT_W=781 OUTPUT_H=573

for tool in weston weston-debug; do
    command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
done
compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null \
    || e2e_skip "Qt's wayland platform (qt6-wayland) is not installed"

e2e_start_xvfb
e2e_start_weston $OUTPUT_W $OUTPUT_H
# Qt draws no decorations of its own, so that the window's picture is the
# client area alone.
E2E_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1 WAYLAND_DEBUG=1 e2e_start_program --steady-pace=1ms
E2E_WIN=$E2E_WESTON_WIN
e2e_wait_wayland_window
e2e_pass "the program started on Wayland: weston shows its window"

# Where the client area lies in weston's output: the bounding box of what is
# not the output's black background (a border of black about the output,
# in case the window fills it).
shot=$(e2e_capture idle)
read -r w h x y < <(convert "$shot" -crop ${OUTPUT_W}x${OUTPUT_H}+0+0 +repage -bordercolor black -border 1 -format '%@' info: | tr 'x+' '  ')
x=$((x - 1)) y=$((y - 1))
[[ "$w $h" == "781 573" ]] || e2e_fail "the window in weston's output is ${w}x$h, not 781x573"
e2e_pass "the window shows at ($x, $y) in weston's output, 781x573"
client_area() { convert "$1" -crop "781x573+$x+$y" +repage "$2"; }

# A run of about 4 s, and weston stopped (SIGSTOP) for 5 s half a second
# into it: the run ends while the compositor is stopped.
xdotool key space
sleep 0.5
kill -STOP "$E2E_WESTON_PID"
sleep 5
kill -CONT "$E2E_WESTON_PID"
e2e_pass "weston was stopped for 5 s during the run, and goes on"

# The finished picture, as on X11. A pause in the commits of a loaded run
# may have been taken for its end: the picture is waited for as a state.
e2e_allow 120
waited=$(e2e_now)
while :; do
    client_area "$(e2e_capture finished-on-wayland)" "$E2E_WORK/finished.ppm"
    e2e_table_holds "$E2E_WORK/finished.ppm" "$(e2e_finished_table)" && break
    (($(echo "$(e2e_since "$waited") > 120" | bc))) && break
    sleep 0.2
done
e2e_expect_finished_picture "$E2E_WORK/finished.ppm"

# Exit, clicked.
xdotool mousemove --window "$E2E_WESTON_WIN" $((x + E2E_EXIT_AT[0])) $((y + E2E_EXIT_AT[1])) click 1
e2e_wait_exit 30
((E2E_EXIT_STATUS == 0)) || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
e2e_pass "Exit ended the program with status 0"
