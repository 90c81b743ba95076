#!/bin/bash
# The program's exit as a table: what it prints and the status it ends with
# for the command lines that end it at once, and when no display can be
# reached. None of these needs a display.
#   program_exits.sh PATH-TO-ONDARO
set -u
bin=$1
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# case NAME STATUS STREAM PATTERN ENV... -- ARG...: runs the program with the
# environment (beyond a clean one) and arguments given, and expects the exit
# status, and STREAM (out or err) to match the extended regular expression
# PATTERN. A failure to start (status 1) must say so in one line, and must
# not be an abort with a core file (134).
case_() {
    local name=$1 status=$2 stream=$3 pattern=$4 envs=() args=() got lines
    shift 4
    while (($# > 0)) && [[ $1 != -- ]]; do envs+=("$1"); shift; done
    (($# > 0)) && shift
    args=("$@")
    env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" ${envs[@]+"${envs[@]}"} \
        timeout 20 "$bin" ${args[@]+"${args[@]}"} >"$work/out" 2>"$work/err" </dev/null
    got=$?
    local why=
    ((got == status)) || why="status $got, not $status"
    grep -Eq -- "$pattern" "$work/$stream" || why="${why:+$why; }std$stream does not match /$pattern/"
    if ((status == 1)); then
        lines=$(wc -l <"$work/err")
        ((lines == 1)) || why="${why:+$why; }stderr has $lines lines"
    fi
    if [[ -n $why ]]; then
        echo "FAIL: $name: $why"
        sed 's/^/    out: /' "$work/out" | head -n 5
        sed 's/^/    err: /' "$work/err" | head -n 5
        failed=$((failed + 1))
    else
        echo "PASS: $name"
    fi
}

case_ "--help prints the usage" 0 out '^Usage: ondaro \[options\]' -- --help
case_ "--help names the steady pace" 0 out '--steady-pace\[=TIME\]' -- --help
case_ "--version prints name and version" 0 out '^Ondaro 1\.00$' -- --version
case_ "an unknown option is an error" 2 err "^ondaro: Unknown option 'fast'" -- --fast
case_ "a bad time per count is an error" 2 err "invalid time per count for --steady-pace: 'soon'" -- --steady-pace=soon
case_ "--help works without a display" 0 out '^Usage' QT_QPA_PLATFORM=xcb -- --help
case_ "no display set" 1 err '^ondaro: cannot open a window: the xcb platform found no X display \(DISPLAY is not set\)\. .*set DISPLAY' \
    QT_QPA_PLATFORM=xcb --
case_ "a display that does not answer" 1 err '^ondaro: cannot open a window: the xcb platform could not connect to X display ":97"\.' \
    QT_QPA_PLATFORM=xcb DISPLAY=:97 --
case_ "no Wayland compositor" 1 err '^ondaro: cannot open a window: the wayland platform could not connect to Wayland display "nowhere"' \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nowhere --
case_ "Wayland, then X11, neither there" 1 err 'Wayland display "wayland-0" \(WAYLAND_DISPLAY is not set\); the xcb platform could not connect to X display ":97"' \
    "QT_QPA_PLATFORM=wayland;xcb" DISPLAY=:97 --
case_ "no such platform" 1 err 'there is no Qt platform named "nonesuch"' QT_QPA_PLATFORM=nonesuch --

total=11
echo "$((total - failed)) passed, $failed failed"
((failed == 0))
