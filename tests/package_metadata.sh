#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# What the package installs beside the program, as the build makes it: the
# menu entry passes desktop-file-validate and starts the steady pace, the
# metainfo passes appstreamcli validate and names the licences and this
# version, and the manual page renders without warnings and tells of the
# menu entry's pace. Skipped (77) where a checker is missing.
#   package_metadata.sh DESKTOP-ENTRY METAINFO MANUAL-PAGE VERSION
set -u
desktop=$1 metainfo=$2 manual=$3 version=$4
failed=0
pass() { echo "PASS: $*"; }
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }

for tool in desktop-file-validate appstreamcli man; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

if out=$(desktop-file-validate "$desktop" 2>&1) && [[ -z $out ]]; then
    pass "the desktop entry passes desktop-file-validate"
else
    fail "desktop-file-validate: $out"
fi
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[[ $exec_line == "ondaro --steady-pace" ]] && pass "the menu entry starts ondaro --steady-pace" \
    || fail "the menu entry's Exec is '$exec_line', not 'ondaro --steady-pace'"

if out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1); then
    pass "the metainfo passes appstreamcli validate --no-net --pedantic"
else
    fail "appstreamcli validate: $out"
fi
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" \
    && pass "the metainfo's project_license is GPL-3.0-or-later" || fail "the metainfo has no project_license GPL-3.0-or-later"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" \
    && pass "the metainfo's metadata_license is CC0-1.0" || fail "the metainfo has no metadata_license CC0-1.0"
grep -q "<release version=\"$version\"" "$metainfo" \
    && pass "the metainfo's release is $version" || fail "the metainfo has no release $version"

page=$(MANPAGER=cat MANWIDTH=80 man --warnings -l "$manual" 2>"$manual.warnings")
if [[ -s $manual.warnings ]]; then
    fail "man warns: $(cat "$manual.warnings")"
else
    pass "the manual page renders without warnings"
fi
rm -f "$manual.warnings"
grep -q "Ondaro $version" <<<"$page" && pass "the manual page is of Ondaro $version" \
    || fail "the manual page does not name Ondaro $version"
grep -q -- "menu's entry starts ondaro --steady-pace" <<<"$(tr -s ' \n' ' ' <<<"$page")" \
    && pass "the manual page tells that the menu entry starts the steady pace" \
    || fail "the manual page does not tell that the menu entry starts ondaro --steady-pace"

((failed == 0))
