#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Copy and Save in the real window on X11: Ctrl+C puts on the clipboard, as
# image/png, what the screen shows of the window from the top of the
# captions down, the captions and letters included, pixel for pixel; the
# window's context menu saves the same through the file dialog. Pressed
# during a run, Ctrl+C waits for its end, as all input does, and copies the
# finished picture. The clipboard is read back with xclip, as another
# program pastes it.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"
command -v xclip >/dev/null 2>&1 || e2e_skip "xclip is not installed (xclip)"

# The part of the window kept: from the top of the highest caption (y = 70)
# to the bottom of the client area, over its whole width.
readonly KEPT=781x503+0+70

# e2e_same_as_screen FILE WHAT: FILE is a PNG of the kept part, the same as
# the screen's in every pixel.
e2e_same_as_screen() {
    local size differ
    size=$(identify -format '%m %wx%h' "$1" 2>>"$E2E_WORK/convert.log") || e2e_fail "$2 is no image"
    [[ $size == "PNG 781x503" ]] || e2e_fail "$2 is '$size', not a PNG of 781 x 503"
    differ=$(compare -metric AE "$1" "$E2E_WORK/screen.png" null: 2>&1) || true
    [[ $differ == 0 ]] || e2e_fail "$2 differs from the screen in $differ pixels"
    # The captions over the picture and the letters inside it: what the
    # picture alone lacks.
    (($(e2e_count dark "$1" 64 2 129 25) > 20)) || e2e_fail "$2 lacks the caption 'complex number'"
    (($(e2e_count dark "$1" 696 136 49 25) > 10)) || e2e_fail "$2 lacks the letters phi = omega"
    e2e_pass "$2 is the screen's picture with its captions and letters"
}

e2e_start_xvfb
# A run of about 4 s at the fastest delay: 4001 counts of 1 ms.
e2e_start_program --steady-pace=1ms
e2e_wait_window
e2e_click_start
e2e_allow 60
for ((i = 0; ; i++)); do
    reach=$(e2e_curve_reach "$(e2e_capture during)")
    ((reach > 0)) && break
    ((i < 600)) || e2e_fail "the run drew no sine curve within 60 s"
    sleep 0.1
done
# Copy, during the run.
e2e_keys ctrl+c
run=$(e2e_wait_first_run_end 120)
e2e_pass "the run went on to its end after Ctrl+C (the curve had reached x = $reach)"
e2e_allow 30
for ((i = 0; ; i++)); do
    timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx image/png && break
    ((i < 300)) || e2e_fail "the clipboard offers no image/png 30 s after Ctrl+C"
    sleep 0.1
done
timeout 10 xclip -selection clipboard -t image/png -o >"$E2E_WORK/copied.png" \
    || e2e_fail "cannot read the clipboard's image/png"
# The screen as it stands once the copy was made: the run's end may have been
# seen a frame before its last present.
convert "$(e2e_capture settled)" -crop "$KEPT" +repage "$E2E_WORK/screen.png" || e2e_fail "cannot cut the capture"
e2e_same_as_screen "$E2E_WORK/copied.png" "the copied picture"

# Save, from the context menu: its second entry, then a name typed in the
# file dialog.
mkdir -p "$E2E_WORK/saved"
saved=$E2E_WORK/saved/worksheet.png
shown_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | sort; }
before=$(shown_windows)
xdotool mousemove --window "$E2E_WIN" 600 450 click 3
e2e_allow 30
for ((i = 0; ; i++)); do
    menu=$(comm -13 <(echo "$before") <(shown_windows) | head -n1)
    [[ -n $menu ]] && break
    ((i < 300)) || e2e_fail "no menu was shown within 30 s of a right click on the picture"
    sleep 0.1
done
e2e_pass "a right click on the picture shows a menu"
# The menu has grabbed the keyboard.
xdotool key Down Down Return
dialog=
for ((i = 0; i < 300; i++)); do
    dialog=$(xdotool search --onlyvisible --name '^Save picture as PNG$' 2>/dev/null | head -n1)
    [[ -n $dialog ]] && break
    sleep 0.1
done
[[ -n $dialog ]] || e2e_fail "no file dialog 'Save picture as PNG' within 30 s of the menu"
e2e_pass "the menu's second entry opens the file dialog"
timeout 10 xdotool windowfocus --sync "$dialog" || e2e_fail "cannot focus the file dialog"
xdotool key ctrl+a
xdotool type --delay 5 "$saved"
xdotool key Return
for ((i = 0; i < 300; i++)); do
    [[ -s $saved ]] && ! xdotool search --onlyvisible --name '^Save picture as PNG$' >/dev/null 2>&1 && break
    sleep 0.1
done
[[ -s $saved ]] || e2e_fail "nothing was saved as $saved within 30 s"
e2e_same_as_screen "$saved" "the saved picture"
leftover=$(find "$E2E_WORK/saved" -mindepth 1 ! -name worksheet.png)
[[ -z $leftover ]] || e2e_fail "the save left $leftover"
e2e_pass "the save left no other file"
