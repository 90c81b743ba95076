#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The program's exit as a table: what it prints and the status it ends with
# for the command lines that end it at once, and when no display can be
# reached. None of these needs a display.
#   program_exits.sh PATH-TO-ONDARO PATH-TO-QT-XCB-PLUGIN
# The second is Qt's X11 platform plug-in: a copy of the program is also run
# with a Qt that has it alone, as on a desktop without qt6-wayland. Where the
# program itself finds no Wayland platform, the cases that need it are
# skipped, and so is the test (status 77) once the others have passed.
set -u
bin=$1
xcb_plugin=$2
failed=0
total=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The copy reads qt.conf beside it, which gives it a plug-in folder whose
# only platform is X11.
program=$bin
no_wayland=$work/no-wayland/ondaro
mkdir -p "$work/no-wayland/plugins/platforms"
cp "$bin" "$no_wayland"
ln -s "$xcb_plugin" "$work/no-wayland/plugins/platforms/"
printf '[Paths]\nPlugins=%s\n' "$work/no-wayland/plugins" >"$work/no-wayland/qt.conf"
# free_display [AFTER]: an X display number that no server holds (no lock
# file, no socket), from a range unlikely to be in use, above AFTER.
free_display() {
    local after=${1:-0} n
    n=$((after > 0 ? after + 1 : 20000 + $$ % 20000))
    while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
    echo "$n"
}
none=$(free_display)
other=$(free_display "$none")

# Whether the program under test has Qt's Wayland platform (qt6-wayland),
# as it says when asked for it.
have_wayland=true
if env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nowhere \
    timeout 20 "$bin" </dev/null 2>&1 >/dev/null | grep -q "wayland platform is not installed"; then
    have_wayland=false
fi
skipped=0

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
        timeout 20 "$program" ${args[@]+"${args[@]}"} >"$work/out" 2>"$work/err" </dev/null
    got=$?
    local why=
    total=$((total + 1))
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

# wayland_case_ ARGS: case_ ARGS where the program has Qt's Wayland platform.
wayland_case_() {
    if $have_wayland; then
        case_ "$@"
    else
        echo "SKIP: $1: Qt's wayland platform (qt6-wayland) is not installed"
        skipped=$((skipped + 1))
    fi
}

case_ "--help prints the usage" 0 out '^Usage: ondaro \[options\]' -- --help
case_ "--help names the steady pace" 0 out '--steady-pace\[=TIME\]' -- --help
case_ "--version prints name and version" 0 out '^Ondaro 1\.00$' -- --version
case_ "an unknown option is an error" 2 err "^ondaro: unknown option '--fast'" -- --fast
case_ "a bad time is an error, though a good one follows" 2 err "invalid time per count for --steady-pace: 'bad'" \
    -- --steady-pace=bad --steady-pace=5us
case_ "a bad time per count is an error" 2 err "invalid time per count for --steady-pace: 'soon'" -- --steady-pace=soon
case_ "--help works without a display" 0 out '^Usage' QT_QPA_PLATFORM=xcb -- --help
case_ "no display set" 1 err '^ondaro: cannot open a window: the xcb platform found no X display \(DISPLAY is not set\)\. .*set DISPLAY' \
    QT_QPA_PLATFORM=xcb --
case_ "a display that does not answer" 1 err "^ondaro: cannot open a window: the xcb platform could not connect to X display \":$none\"\\." \
    QT_QPA_PLATFORM=xcb DISPLAY=:$none --
case_ "-display names the display that does not answer" 1 err "could not connect to X display \":$other\"\\." \
    QT_QPA_PLATFORM=xcb DISPLAY=:$none -- -display :$other
case_ "--version with a stray argument is an error" 2 err "^ondaro: unexpected argument 'picture.png'" -- --version picture.png
case_ "a negative time after a space is an invalid time" 2 err "^ondaro: invalid time per count for --steady-pace: '-5'" \
    -- --steady-pace -5
case_ "a time under a nanosecond is an error" 2 err "^ondaro: invalid time per count for --steady-pace: '0.5ns'" \
    -- --steady-pace=0.5ns
wayland_case_ "no Wayland compositor" 1 err '^ondaro: cannot open a window: the wayland platform could not connect to Wayland display "nowhere"' \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nowhere --
wayland_case_ "Wayland, then X11, neither there" 1 err "Wayland display \"wayland-0\" \\(WAYLAND_DISPLAY is not set\\); the xcb platform could not connect to X display \":$none\"" \
    "QT_QPA_PLATFORM=wayland;xcb" DISPLAY=:$none --
case_ "no such platform" 1 err 'there is no Qt platform named "nonesuch"' QT_QPA_PLATFORM=nonesuch --

program=$no_wayland
case_ "the copy without Wayland still has X11" 1 err "the xcb platform could not connect to X display \":$none\"" \
    QT_QPA_PLATFORM=xcb DISPLAY=:$none --
case_ "a Wayland session without Qt's Wayland platform names qt6-wayland" 1 err \
    'Wayland display "wayland-9" is set, but Qt.s wayland platform is not installed: install qt6-wayland; the xcb platform found no X display' \
    WAYLAND_DISPLAY=wayland-9 --
case_ "Wayland asked for without Qt's Wayland platform names qt6-wayland" 1 err \
    'cannot open a window: Wayland display "wayland-9" is set, but Qt.s wayland platform is not installed: install qt6-wayland\.' \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-9 --
case_ "no Wayland display and no Wayland platform" 1 err 'Qt.s wayland platform is not installed \(it comes with qt6-wayland\)' \
    QT_QPA_PLATFORM=wayland --
program=$bin
wayland_case_ "with Qt's Wayland platform, no compositor is not a missing package" 1 err \
    '^ondaro: cannot open a window: the wayland platform could not connect to Wayland display "wayland-9"' \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-9 --

total=$(grep -Ec '^(wayland_)?case_ ' "$0")
# Help and the version that cannot be written, to a full disk or a closed
# standard output, end with status 1 and one line saying so.
unwritten() {
    local name=$1 got
    got=$2
    total=$((total + 1))
    if ((got == 1)) && [[ $(wc -l <"$work/err") == 1 ]] && grep -Eq "^ondaro: cannot write to standard output: $3\$" "$work/err"; then
        echo "PASS: $name: status 1 and one line"
    else
        echo "FAIL: $name: status $got, not 1 and one line: $(head -c 300 "$work/err")"
        failed=$((failed + 1))
    fi
}
for option in --help --version --help-all; do
    env -i PATH="$PATH" HOME="$work" timeout 20 "$program" $option >/dev/full 2>"$work/err" </dev/null
    unwritten "$option to a full disk" $? 'No space left on device'
done
env -i PATH="$PATH" HOME="$work" timeout 20 "$program" --help >&- 2>"$work/err" </dev/null
unwritten "--help to a closed standard output" $? 'Bad file descriptor'

echo "$((total - failed - skipped)) passed, $failed failed, $skipped skipped"
((failed == 0)) || exit 1
((skipped == 0)) || exit 77
