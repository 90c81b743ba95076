#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# With fonts missing, the window still opens and one warning on standard
# error names what is missing and the Debian package that brings it; with
# the fonts there, nothing is said. Each case runs the program with a font
# configuration of its own that sees only some of the system's font folders.
source "$(dirname "$0")/lib.sh" || exit 2
e2e_begin "$@"

readonly FONTS=/usr/share/fonts/truetype
# case            folders (under $FONTS)           the warning (extended regular expression, or "none")
readonly CASES='
all_there         dejavu,liberation,liberation2    none
no_liberation     dejavu                           "MS Sans Serif" \(Liberation Sans\), "Times New Roman" \(Liberation Serif\), "Symbol" \(Liberation Serif\) need the package fonts-liberation\.$
no_dejavu         liberation,liberation2           the Greek letters of "Symbol" \(DejaVu Serif\) need the package fonts-dejavu-core\.$
none_at_all       -                                \(Liberation Serif\) need the package fonts-liberation; the Greek letters of "Symbol" \(DejaVu Serif\) need the package fonts-dejavu-core\.$'

for d in dejavu liberation; do
    [[ -d $FONTS/$d ]] || e2e_skip "$FONTS/$d is missing"
done
e2e_start_xvfb
while read -r name folders pattern; do
    [[ -z $name || $name == \#* ]] && continue
    config=$E2E_WORK/$name.conf
    {
        echo '<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>'
        [[ $folders == - ]] || for d in ${folders//,/ }; do echo "<dir>$FONTS/$d</dir>"; done
        echo "<cachedir>$E2E_WORK/fontconfig-cache</cachedir></fontconfig>"
    } >"$config"
    : >"$E2E_WORK/program.log"
    FONTCONFIG_FILE=$config e2e_start_program
    e2e_wait_window
    warnings=$(grep -c 'warning: fonts are missing' "$E2E_WORK/program.log")
    if [[ $pattern == none ]]; then
        ((warnings == 0)) || e2e_fail "$name: a warning with all fonts there: $(cat "$E2E_WORK/program.log")"
        e2e_pass "$name: the window opened and nothing was said"
    else
        ((warnings == 1)) || e2e_fail "$name: $warnings warnings, not one: $(cat "$E2E_WORK/program.log")"
        line=$(grep 'warning: fonts are missing' "$E2E_WORK/program.log")
        grep -Eq "^ondaro: warning: fonts are missing, so texts may be clipped or shown as boxes: .*$pattern" <<<"$line" \
            || e2e_fail "$name: the warning does not match /$pattern/: $line"
        e2e_pass "$name: the window opened, and one warning: $line"
    fi
    e2e_capture "$name" >/dev/null
    e2e_stop_program
done <<<"$CASES"
