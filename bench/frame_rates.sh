#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# How the animation reaches the display, side by side for X11 (xcb, under
# Xvfb, measured with DAMAGE) and Wayland (under weston, from its protocol
# log): updates a second, the longest gap between two updates, and the time
# from the key press to the first update of the drawing band, at delays 1 and
# 30000. Each figure is the median of RUNS runs (default 5).
#
#   bench/frame_rates.sh PATH-TO-ONDARO [RUNS]
set -u
if (($# < 1 || $# > 2)) || [[ ! ${2:-5} =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 PATH-TO-ONDARO [RUNS]  (RUNS: a whole number from 1, default 5)" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/lib.sh" || exit 2
e2e_begin "$1"
readonly RUNS=${2:-5} BAND_TOP=111

median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# row PLATFORM DELAY: RUNS runs, through measure_PLATFORM, as one table row.
row() {
    local platform=$1 delay=$2 i out rates=() gaps=() firsts=()
    for ((i = 0; i < RUNS; i++)); do
        out=$("measure_$platform")
        rates+=("$(e2e_value rate_per_s "$out")")
        gaps+=("$(e2e_value longest_gap_ms "$out")")
        firsts+=("$(e2e_value first_ms "$out")")
    done
    printf '%-8s %6s %12s %16s %17s   (longest gap of all: %s ms)\n' "$platform" "$delay" \
        "$(printf '%s\n' "${rates[@]}" | median)" "$(printf '%s\n' "${gaps[@]}" | median)" \
        "$(printf '%s\n' "${firsts[@]}" | median)" "$(printf '%s\n' "${gaps[@]}" | sort -g | tail -n1)"
}

measure_xcb() { e2e_probe frames --press space --below $BAND_TOP --quiet 0.5 --limit 60; }

measure_wayland() {
    local pressed
    pressed=$(e2e_now)
    xdotool key space
    e2e_wait_commits_end "$pressed" 60
    e2e_commits --after "$pressed" --below $BAND_TOP
}

printf '%-8s %6s %12s %16s %17s\n' platform delay "updates/s" "longest gap ms" "first update ms"
e2e_start_xvfb
e2e_start_program
e2e_wait_window
timeout 10 xdotool windowfocus --sync "$E2E_WIN"
row xcb 1
xdotool key Tab Tab End shift+Tab shift+Tab
sleep 0.3
row xcb 30000
xdotool key Tab Tab Home shift+Tab shift+Tab
e2e_stop_program

e2e_start_weston 1000 700
E2E_PLATFORM=wayland QT_WAYLAND_DISABLE_WINDOWDECORATION=1 e2e_start_program
e2e_wait_wayland_window
row wayland 1
xdotool key Tab Tab End shift+Tab shift+Tab
sleep 0.3
row wayland 30000
