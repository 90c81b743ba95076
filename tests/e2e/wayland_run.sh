#!/bin/bash
# Ondaro on Wayland: under weston (its X11 back end, on a private Xvfb, so
# that xdotool's keys reach it), with Qt's wayland platform. The program
# starts, a run started with the keyboard at the slow end delivers its
# commits to the compositor at display rate (weston's own protocol log), the
# finished picture is the one X11 shows, and Exit ends the program with
# status 0.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

readonly MIN_RATE=60 MAX_GAP_MS=20 MAX_FIRST_MS=20 BAND_TOP=111
readonly OUTPUT_W=1000 OUTPUT_H=700

for tool in weston weston-debug; do
    command -v "$tool" >/dev/null 2>&1 || e2e_skip "$tool is not installed"
done
compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null \
    || e2e_skip "Qt's wayland platform (qt6-wayland) is not installed"

e2e_start_xvfb
e2e_start_weston $OUTPUT_W $OUTPUT_H
# Qt draws no decorations of its own, so that the window's picture is the
# client area alone.
E2E_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1 e2e_start_program
E2E_WIN=$E2E_WESTON_WIN
e2e_wait_wayland_window
e2e_pass "the program started on Wayland: weston shows its window"

# Where the client area lies in weston's output: the bounding box of what is
# not the output's black background.
shot=$(e2e_capture idle)
read -r w h x y < <(convert "$shot" -crop ${OUTPUT_W}x${OUTPUT_H}+0+0 +repage -format '%@' info: | tr 'x+' '  ')
[[ "$w $h" == "781 573" ]] || e2e_fail "the window in weston's output is ${w}x$h, not 781x573"
e2e_pass "the window shows at ($x, $y) in weston's output, 781x573"
client_area() { convert "$1" -crop "781x573+$x+$y" +repage "$2"; }

# The scroll bar to the slow end, back to Start, and runs until one keeps
# time.
xdotool key Tab Tab End shift+Tab shift+Tab
sleep 0.5
for try in 1 2 3; do
    pressed=$(e2e_now)
    xdotool key space
    e2e_wait_commits_end "$pressed" 60
    out=$(e2e_commits --after "$pressed" --below $BAND_TOP)
    updates=$(e2e_value updates "$out") rate=$(e2e_value rate_per_s "$out")
    gap=$(e2e_value longest_gap_ms "$out") first=$(e2e_value first_ms "$out")
    e2e_log "run $try: $updates commits over $(e2e_value span_ms "$out") ms, $rate a second, longest gap $gap ms, first $first ms after the press"
    if ((updates > 10)) && (($(echo "$rate >= $MIN_RATE && $gap <= $MAX_GAP_MS && $first >= 0 && $first <= $MAX_FIRST_MS" | bc))); then
        e2e_pass "a run's commits reach weston at display rate: $updates, $rate a second, longest gap $gap ms, the first $first ms after the press"
        break
    fi
    ((try < 3)) || e2e_fail "no run of three reached weston at display rate (at least $MIN_RATE a second, gaps of at most $MAX_GAP_MS ms, the first within $MAX_FIRST_MS ms)"
done

# The finished picture, as on X11.
client_area "$(e2e_capture finished-on-wayland)" "$E2E_WORK/finished.ppm"
e2e_expect_finished_picture "$E2E_WORK/finished.ppm"

# Exit, clicked.
xdotool mousemove --window "$E2E_WESTON_WIN" $((x + E2E_EXIT_AT[0])) $((y + E2E_EXIT_AT[1])) click 1
e2e_wait_exit 30
((E2E_EXIT_STATUS == 0)) || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
e2e_pass "Exit ended the program with status 0"
