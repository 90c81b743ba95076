#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The window at any size, under a window manager (openbox): it can be
# resized, maximised and made full screen (F11), and everything in it is
# scaled by one factor, centred on grey. A run goes on through a resize and
# what it draws after it is the picture of a run at the new ratio, pixel for
# pixel, as is the whole picture a run draws when maximised: the picture is
# drawn at the factor, crisp, not an upscaled copy. The pictures it is held
# against are the desktop's at those ratios, drawn at their own size on a
# screen scaled to them (QT_SCALE_FACTOR, offscreen). Back at its own size
# the window is the one it opened as.
#
#   window_scales.sh PATH-TO-ONDARO PATH-TO-ONDARO_DESKTOP_PICTURE
source "$(dirname "$0")/lib.sh" || exit 2
command -v openbox >/dev/null 2>&1 || e2e_skip "openbox is not installed"
command -v xprop >/dev/null 2>&1 || e2e_skip "xprop is not installed (x11-utils)"
picture_tool=${2:-}
[[ -x $picture_tool ]] || { echo "usage: $0 PATH-TO-ONDARO PATH-TO-ONDARO_DESKTOP_PICTURE" >&2; exit 2; }
e2e_begin "$1"

readonly SCREEN_WIDTH=1600 SCREEN_HEIGHT=1000 OWN_WIDTH=781 OWN_HEIGHT=573
readonly RESIZED=(1200 800)
# The controls shown after a run, X Y W H in pixels of the window at its
# own size: where the comparisons of the picture leave out what they cover.
readonly SHOWN_CONTROLS='568 72 97 19
64 72 129 25
488 96 17 25
128 96 25 20
744 208 25 25
696 206 49 25
344 70 19 27
272 72 129 24
176 168 17 25
352 168 17 25
304 40 137 17
656 8 65 33
576 8 65 33
264 304 233 25
336 16 89 25'
# What a run paints over, in pixels of the window at its own size: the band
# from row 111 and column 1, less a pixel at its edge, where what an earlier
# run left at another ratio, resampled, may show.
readonly BAND=(2 112 799 469)

# --- the fit ---------------------------------------------------------------

# fit W H: the picture's ratio R (device pixels a pixel of the window at its
# own size, here the factor too: Xvfb's ratio is 1) for a client area of
# W x H, a whole number of 256ths and at least 1 where the window has room
# for its own size, and where the picture's corner lies (LEFT, TOP).
fit() {
    read -r R LEFT TOP < <(awk -v w="$1" -v h="$2" -v ow=$OWN_WIDTH -v oh=$OWN_HEIGHT 'BEGIN {
        f = w / ow; if (h / oh < f) f = h / oh
        r = int(f * 256) / 256; if (f >= 1 && r < 1) r = 1
        l = int((w - ow * r) / 2); t = int((h - oh * r) / 2)
        printf "%.12g %d %d\n", r, (l < 0 ? 0 : l), (t < 0 ? 0 : t) }')
}

# device X Y W H: the device pixels that cover that rectangle of the window
# at its own size, at ratio R, as "X Y W H" within the picture.
device() {
    awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v r="$R" 'function floor(v) { return v == int(v) ? v : (v < 0 ? int(v) - 1 : int(v)) }
        function ceil(v) { return -floor(-v) } BEGIN {
        x0 = floor(x * r); y0 = floor(y * r); printf "%d %d %d %d\n", x0, y0, ceil((x + w) * r) - x0, ceil((y + h) * r) - y0 }'
}

# at X Y: the client coordinates of that point of the window at its own size.
at() { awk -v x="$1" -v y="$2" -v r="$R" -v l="$LEFT" -v t="$TOP" 'BEGIN { printf "%d %d\n", l + x * r, t + y * r }'; }

# wait_client_size WxH SECONDS: waits until the client area is that size.
wait_client_size() {
    local start size
    e2e_allow "$2"
    start=$(e2e_now)
    while size=$(e2e_client_size); [[ $size != "$1" ]]; do
        e2e_alive "$E2E_PROGRAM_PID" || e2e_fail "the program ended while its window was to become $1"
        (($(echo "$(e2e_since "$start") > $2" | bc))) && e2e_fail "the window stayed $size, not $1, for ${2}s"
        sleep 0.1
    done
}

# wait_client_size_not WxH SECONDS: waits until the client area is another
# size, and prints it.
wait_client_size_not() {
    local start size
    e2e_allow "$2"
    start=$(e2e_now)
    while size=$(e2e_client_size); [[ $size == "$1" ]]; do
        e2e_alive "$E2E_PROGRAM_PID" || e2e_fail "the program ended while its window was to change size"
        (($(echo "$(e2e_since "$start") > $2" | bc))) && e2e_fail "the window stayed $size for ${2}s"
        sleep 0.1
    done
    echo "$size"
}

# wait_state STATE SECONDS: waits until the window manager says the window
# is STATE (maximized_vert, fullscreen), or, for !STATE, no longer is.
wait_state() {
    local want=${1#!} start states
    e2e_allow "$2"
    start=$(e2e_now)
    while :; do
        states=" $("$E2E_PYTHON" "$(dirname "$0")/wm_state.py" "$E2E_WIN" show) "
        if [[ $1 == !* ]]; then [[ $states != *" $want "* ]] && return 0; else [[ $states == *" $want "* ]] && return 0; fi
        (($(echo "$(e2e_since "$start") > $2" | bc))) && e2e_fail "the window's states are '$states' ${2}s on, waiting for $1"
        sleep 0.1
    done
}

wm_state() { "$E2E_PYTHON" "$(dirname "$0")/wm_state.py" "$E2E_WIN" "$@" || e2e_fail "cannot ask the window manager to $*"; }

# letters_shown FILE: the letters a run ends with show at the fit (the box
# of "phi = omega t", where nothing else is drawn).
letters_shown() {
    local x y w h
    read -r x y w h < <(device 696 206 49 25)
    (($(e2e_count dark "$1" $((LEFT + x)) $((TOP + y)) "$w" "$h") > 0))
}

# wait_run_end NAME SECONDS: captures until a run has ended at the fit, and
# prints the capture.
wait_run_end() {
    local start f
    e2e_allow "$2"
    start=$(e2e_now)
    while :; do
        f=$(e2e_capture "$1")
        letters_shown "$f" && { echo "$f"; return 0; }
        (($(echo "$(e2e_since "$start") > $2" | bc))) && e2e_fail "no run ended within ${2}s at ratio $R (see $(basename "$f"))"
        sleep 0.2
    done
}

# reach FILE: how far right the sine curve is drawn in a capture at the
# fit, in pixels of the window at its own size (the graph above the time
# axis, right of the value axis and below the "y" box; 0 when none is).
reach() {
    local x y w h box
    read -r x y w h < <(device 483 122 220 74)
    box=$(convert "$1[${w}x${h}+$((LEFT + x))+$((TOP + y))]" +repage -fill white +opaque "#$E2E_GREY" \
        -fill black -opaque "#$E2E_GREY" -format '%@' info: 2>>"$E2E_WORK/convert.log") || e2e_fail "cannot read the curve in $1"
    awk -v box="$box" -v x="$x" -v r="$R" 'BEGIN { split(box, p, /[x+]/); if (p[1] + 0 == 0 || box ~ /^0x0/) print 0;
        else printf "%d\n", (x + p[3] + p[1]) / r }'
}

# picture RATIO: the desktop's picture after a run at RATIO, as a file.
picture() {
    local f=$E2E_WORK/picture-$1.ppm
    [[ -e $f ]] && { echo "$f"; return 0; }
    e2e_allow 120
    QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$1 LC_ALL=C \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        timeout 120 "$picture_tool" "$f" </dev/null >>"$E2E_WORK/picture.log" 2>&1 \
        || e2e_fail "cannot draw the desktop's picture at ratio $1: $(tail -n2 "$E2E_WORK/picture.log" | tr '\n' ' ')"
    echo "$f"
}

# difference FILE X Y W H: how many device pixels within that rectangle of
# the window at its own size, less what the shown controls cover, the
# capture at the fit shows otherwise than the desktop's picture at ratio R;
# their difference goes to FILE-difference.png.
difference() {
    local file=$1 x y w h cx cy cw ch mask=() reference
    reference=$(picture "$R")
    read -r x y w h < <(device "$2" "$3" "$4" "$5")
    while read -r cx cy cw ch; do
        read -r cx cy cw ch < <(device "$cx" "$cy" "$cw" "$ch")
        mask+=(-draw "rectangle $((cx - x - 1)),$((cy - y - 1)) $((cx - x + cw)),$((cy - y + ch))")
    done <<<"$SHOWN_CONTROLS"
    convert "$file[${w}x${h}+$((LEFT + x))+$((TOP + y))]" +repage -fill magenta "${mask[@]}" "$E2E_WORK/shown.png" \
        && convert "$reference[${w}x${h}+$x+$y]" +repage -fill magenta "${mask[@]}" "$E2E_WORK/expected.png" \
        || e2e_fail "cannot cut the pictures"
    compare -metric AE "$E2E_WORK/shown.png" "$E2E_WORK/expected.png" "${file%.ppm}-difference.png" 2>&1
}

# expect_picture FILE WHAT X Y W H: the capture shows the desktop's picture
# at ratio R there, pixel for pixel (see difference).
expect_picture() {
    local differing
    differing=$(difference "$1" "${@:3}")
    [[ $differing == 0 ]] || e2e_fail "$2: $differing device pixels differ from the desktop's picture at ratio $R (see $(basename "${1%.ppm}")-difference.png)"
    e2e_pass "$2: at ratio $R it is the desktop's picture at that ratio, pixel for pixel, but for the controls"
}

# wait_picture NAME WHAT X Y W H: captures until the window shows the
# desktop's picture at ratio R there, as a run at that ratio leaves it, and
# prints the capture.
wait_picture() {
    local limit=300 start f differing
    e2e_allow $limit
    start=$(e2e_now)
    while :; do
        f=$(e2e_capture "$1")
        differing=$(difference "$f" "${@:3}")
        if [[ $differing == 0 ]]; then
            e2e_pass "$2: at ratio $R it is the desktop's picture at that ratio, pixel for pixel, but for the controls" >&2
            echo "$f"
            return 0
        fi
        (($(echo "$(e2e_since "$start") > $limit" | bc))) \
            && e2e_fail "$2: ${limit}s on, $differing device pixels still differ from the desktop's picture at ratio $R (see $(basename "$f" .ppm)-difference.png)"
        sleep 0.2
    done
}

# grey_around_rows: table rows that check that the client area outside the
# picture is grey.
grey_around_rows() {
    local size w h pw ph
    size=$(e2e_client_size)
    w=${size%x*} h=${size#*x}
    read -r _ _ pw ph < <(device 0 0 $OWN_WIDTH $OWN_HEIGHT)
    ((LEFT > 0)) && echo "nongrey 0 0 $LEFT $h 0 0 the space left of the picture is grey"
    ((w - LEFT - pw > 0)) && echo "nongrey $((LEFT + pw)) 0 $((w - LEFT - pw)) $h 0 0 the space right of the picture is grey"
    ((TOP > 0)) && echo "nongrey 0 0 $w $TOP 0 0 the space above the picture is grey"
    ((h - TOP - ph > 0)) && echo "nongrey 0 $((TOP + ph)) $w $((h - TOP - ph)) 0 0 the space below the picture is grey"
    return 0
}

# expect_grey_around FILE WHAT: the client area outside the picture is grey.
expect_grey_around() {
    local rows pw ph
    rows=$(grey_around_rows)
    read -r _ _ pw ph < <(device 0 0 $OWN_WIDTH $OWN_HEIGHT)
    [[ -n $rows ]] && e2e_expect_table "$1" "$rows"
    e2e_pass "$2: the window is $(e2e_client_size), the picture ${pw} x ${ph} at ($LEFT, $TOP), centred"
}

# controls_rows: table rows that check that Start, Exit and the heading are
# drawn where the fit puts them.
controls_rows() {
    local name x y w h
    while read -r name x y w h; do
        read -r x y w h < <(device "$x" "$y" "$w" "$h")
        echo "dark $((LEFT + x)) $((TOP + y)) $w $h $(awk -v r="$R" 'BEGIN { printf "%d", 30 * r * r }') - the text of $name shows at the fit"
    done <<<'Start 576 8 65 33
Exit 656 8 65 33
Ondaro 336 16 89 25'
}

# expect_controls_scaled FILE: Start, Exit and the heading are drawn where
# the fit puts them.
expect_controls_scaled() { e2e_expect_table "$1" "$(controls_rows)"; }

# wait_fitted NAME SECONDS: captures the window until it shows the picture
# and the controls at the fit, grey around them (a loaded machine repaints
# a while after the window took its size), or SECONDS have gone; prints the
# last capture.
wait_fitted() {
    local f start
    e2e_allow "$2"
    start=$(e2e_now)
    while f=$(e2e_capture "$1"); ! e2e_table_holds "$f" "$(grey_around_rows)
$(controls_rows)"; do
        (($(echo "$(e2e_since "$start") > $2" | bc))) && break
        sleep 0.2
    done
    echo "$f"
}

# screenshot NAME: the whole screen, kept with the test's captures.
screenshot() { import -silent -window root "$E2E_WORK/screen-$1.png" 2>>"$E2E_WORK/import.log" || e2e_fail "cannot take a screenshot"; }

# --- the test --------------------------------------------------------------

e2e_start_xvfb ${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24
setsid openbox --sm-disable </dev/null >"$E2E_WORK/openbox.log" 2>&1 &
e2e_helper $!
e2e_allow 30
for ((i = 0; i < 300; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    e2e_alive "${E2E_HELPER_PIDS[-1]}" || e2e_fail "openbox ended: $(tail -n3 "$E2E_WORK/openbox.log" | tr '\n' ' ')"
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || e2e_fail "openbox did not start within 30 s"
e2e_log "openbox manages the display"

# 250 ns a count at delay 30000: a run of 30 s.
e2e_start_program --steady-pace=250ns
e2e_wait_window
[[ $(e2e_client_size) == ${OWN_WIDTH}x$OWN_HEIGHT ]] || e2e_fail "the window opened at $(e2e_client_size), not at its own size"
hints=$(xprop -id "$E2E_WIN" WM_NORMAL_HINTS)
grep -q 'program specified minimum size: 196 by 144' <<<"$hints" && ! grep -q 'maximum size' <<<"$hints" \
    || e2e_fail "the window's size hints are not those of a window that can be resized: $(tr '\n' ' ' <<<"$hints")"
e2e_pass "the window opens at its own size, ${OWN_WIDTH} x $OWN_HEIGHT, and may be made as small as a quarter of it and as large as the screen"
fit $OWN_WIDTH $OWN_HEIGHT

e2e_log "a run through a resize to ${RESIZED[0]} x ${RESIZED[1]}"
e2e_set_longest_delay
e2e_keys shift+Tab shift+Tab space
e2e_allow 120
start=$(e2e_now)
while f=$(e2e_capture run-before-resize); r=$(reach "$f"); ((r < 490)); do
    (($(echo "$(e2e_since "$start") > 120" | bc))) && e2e_fail "no run got under way within 120 s (see $(basename "$f"))"
    sleep 0.1
done
((r < 650)) || e2e_fail "the run was at x = $r before it could be watched; it is to last 30 s"
e2e_log "the run has drawn the curve to x = $r"
xdotool windowsize "$E2E_WIN" "${RESIZED[@]}"
wait_client_size "${RESIZED[0]}x${RESIZED[1]}" 60
fit "${RESIZED[@]}"
f=$(e2e_capture run-after-resize)
after=$(reach "$f")
screenshot resized-during-a-run
((after < 680)) || e2e_fail "the run had drawn the curve to x = $after by the time the window showed its new size; it is to last 30 s"
e2e_pass "the run goes on at the new size: the curve reached x = $r before the resize and x = $after once it showed"
f=$(wait_run_end resized-run-end 300)
e2e_alive "$E2E_PROGRAM_PID" || e2e_fail "the program ended"
expect_grey_around "$f" "resized during a run"
expect_controls_scaled "$f"
expect_picture "$f" "what the run drew after the resize (the curve right of x = $((after + 3)), above the time axis)" \
    $((after + 3)) 105 $((700 - after - 3)) 91
# The runs from here on at delay 1, a few milliseconds each.
e2e_keys Tab Tab Home shift+Tab shift+Tab

e2e_log "maximised"
before=$(e2e_client_size)
wm_state add maximized
wait_state maximized_horz 60
size=$(wait_client_size_not "$before" 60)
fit "${size%x*}" "${size#*x}"
read -r x y < <(at 608 24)
e2e_click "$x" "$y"
f=$(wait_picture maximised-run-end "a run in the maximised window, in the band it paints over" "${BAND[@]}")
screenshot maximised
expect_grey_around "$f" "maximised"
expect_controls_scaled "$f"

e2e_log "F11: full screen and back"
maximised=$size
e2e_keys F11
wait_state fullscreen 60
wait_client_size "${SCREEN_WIDTH}x$SCREEN_HEIGHT" 60
fit $SCREEN_WIDTH $SCREEN_HEIGHT
f=$(wait_fitted full-screen 60)
screenshot full-screen
expect_grey_around "$f" "full screen"
expect_controls_scaled "$f"
e2e_keys F11
wait_state '!fullscreen' 60
wait_client_size "$maximised" 60
e2e_pass "F11 turns full screen on and off again"

e2e_log "back at its own size"
wm_state remove maximized
wait_state '!maximized_horz' 60
xdotool windowsize "$E2E_WIN" $OWN_WIDTH $OWN_HEIGHT
wait_client_size "${OWN_WIDTH}x$OWN_HEIGHT" 60
fit $OWN_WIDTH $OWN_HEIGHT
e2e_click_start
f=$(wait_picture own-size-run-end "a run at the window's own size again, in the band it paints over" "${BAND[@]}")
e2e_expect_finished_picture "$f"

e2e_click_exit
e2e_wait_exit 60
((E2E_EXIT_STATUS == 0)) || e2e_fail "Exit ended the program with status $E2E_EXIT_STATUS"
e2e_pass "Exit ends the program with status 0"
