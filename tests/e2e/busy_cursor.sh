#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# During a run the pointer over the window shows the busy cursor (an arrow
# with a watch: the program works, input waits, the window may be looked
# at), and the cursor it showed before once the run has ended. The cursor is
# read as the X server shows it (XFixes): where the cursor theme has a busy
# cursor, one of its images (and never one of the wait cursor's); otherwise
# one of the names Qt asks a theme for or, made by Qt itself, a cursor
# without a name whose image differs from the one before. The program's first run
# fails at its last delayed step (ondaro_failing_run.cpp): the cursor is the
# normal one again while the error is reported, and in the next run busy
# again.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

# Qt's names for the busy cursor, in the order it asks a theme for them.
readonly BUSY_NAMES=" left_ptr_watch half-busy progress 00000000000000020006000e7e9ffc3f 08e8e1c95fe2fc01f976f1e063a24ccd "
# The cursor theme of a GNOME desktop, where it is installed.
[[ -d /usr/share/icons/Adwaita/cursors ]] && export XCURSOR_THEME=Adwaita

cursor() { e2e_probe cursor; }

# wait_cursor WHAT TEST: polls the cursor (up to 10 s) until TEST, a
# function of the probe's output, holds; prints that output.
wait_cursor() {
    local what=$1 test=$2 limit=10 start seen
    e2e_allow "$limit"
    start=$(e2e_now)
    while :; do
        seen=$(cursor) || e2e_fail "cannot read the cursor"
        "$test" "$seen" && { echo "$seen"; return 0; }
        (($(echo "$(e2e_since "$start") > $limit" | bc))) \
            && e2e_fail "$what within ${limit}s; the cursor is $(tr '\n' ' ' <<<"$seen")"
        sleep 0.05
    done
}

e2e_start_xvfb
# A run of more than 4 s: 4001 counts of 1 ms.
e2e_start_program --steady-pace=1ms
e2e_wait_window
timeout 10 xdotool windowfocus --sync "$E2E_WIN" || e2e_fail "cannot focus window $E2E_WIN"
# Over the picture, away from every control.
xdotool mousemove --window "$E2E_WIN" 400 350 || e2e_fail "cannot move the pointer over the window"
xdotool mousemove --window "$E2E_WIN" 401 350
idle=$(cursor) || e2e_fail "cannot read the cursor"
idle_image=$(e2e_value cursor_image "$idle")
e2e_log "the cursor before a run: $(tr '\n' ' ' <<<"$idle")"

# The images of the theme's busy cursor (the first of Qt's names the theme
# holds) and of its wait cursor, which must not stand in for it. The server
# keeps no name for a cursor a client loads from a theme, so where the theme
# has a busy cursor the image shown must be one of its images.
theme_images() {
    local name file
    for name in "$@"; do
        file=/usr/share/icons/${XCURSOR_THEME:-}/cursors/$name
        [[ -n ${XCURSOR_THEME:-} && -f $file ]] || continue
        e2e_probe theme_cursor "$file" | awk '{print $2}' || e2e_fail "cannot read the cursor file $file"
        return 0
    done
}
busy_images=$(theme_images $BUSY_NAMES)
wait_images=$(theme_images watch wait)
e2e_log "the theme's busy cursor has $(wc -w <<<"$busy_images") images, its wait cursor $(wc -w <<<"$wait_images")"

busy() {
    local name image
    name=$(e2e_value cursor_name "$1")
    image=$(e2e_value cursor_image "$1")
    if [[ -n $wait_images ]] && grep -qx "$image" <<<"$wait_images"; then
        e2e_fail "the pointer shows the wait cursor, not the busy one: $(tr '\n' ' ' <<<"$1")"
    fi
    if [[ -n $busy_images ]]; then
        grep -qx "$image" <<<"$busy_images"
        return
    fi
    [[ $BUSY_NAMES == *" $name "* ]] || [[ $name == none && $image != "$idle_image" ]]
}
idle_again() { [[ $1 == "$idle" ]]; }

busy "$idle" && e2e_fail "the cursor is a busy one before any run: $(tr '\n' ' ' <<<"$idle")"

# run RUN WHAT-ENDS-IT: presses Start, sees the busy cursor during the run
# and the one of before once it has ended.
run() {
    local pressed during
    xdotool key space
    pressed=$(e2e_now)
    during=$(wait_cursor "$1: the pointer did not show the busy cursor during the run" busy)
    e2e_pass "$1: during the run the pointer shows the busy cursor: $(tr '\n' ' ' <<<"$during")($(e2e_since "$pressed")s after Start)"
}

run "the first run"
box=$(e2e_wait_error_box 60)
wait_cursor "the first run: the cursor did not come back while its error was reported" idle_again >/dev/null
e2e_pass "the first run failed; while the error is reported the pointer shows the cursor it showed before"
timeout 10 xdotool windowfocus --sync "$box" 2>/dev/null || e2e_fail "cannot focus the error box"
xdotool key Return
timeout 10 xdotool windowfocus --sync "$E2E_WIN" || e2e_fail "cannot focus window $E2E_WIN"

run "the second run"
e2e_wait_first_run_end 60 >/dev/null
wait_cursor "the second run: the cursor did not come back after the run" idle_again >/dev/null
e2e_pass "the second run: after it the pointer shows the cursor it showed before"
