#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package in a build folder and checks it: its fields, its
# modes, a second build of the same commit in a folder of its own under
# another umask and time zone (the two packages must be the same byte for
# byte), lintian, and what it holds, unpacked into a temporary folder (the
# binary stripped, hardened and without a search path; the menu entry,
# metainfo and manual page valid). As root or in CI it
# then installs the package on this machine with apt-get, checks what it
# installed, starts the installed program under Xvfb as the menu entry
# starts it, and removes the package again; as anyone else it stops before
# installing, and says so.
#
#   scripts/test_package.sh BUILD-DIR
#
# BUILD-DIR is a configured build folder (it gets the package target built);
# the second build goes to BUILD-DIR-reproduced beside it, removed again
# when the packages match. Every check prints "PASS: ..." or "FAIL: ...";
# the first failure ends the script with status 1, after removing what it
# installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD-DIR}" && pwd)

readonly ICON_SIZES=(16 24 32 48 64 128 256)
readonly INSTALLED_FILES=(
  /usr/bin/ondaro
  /usr/share/applications/ondaro.desktop
  /usr/share/metainfo/org.example.ondaro.metainfo.xml
  /usr/share/man/man1/ondaro.1.gz
  /usr/share/doc/ondaro/copyright
  /usr/share/doc/ondaro/changelog.Debian.gz
  /usr/share/icons/hicolor/scalable/apps/ondaro.svg
)

pass() { printf 'PASS: %s\n' "$*"; }
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
install=0
[[ $(id -u) -eq 0 || ${CI:-} == true ]] && install=1

if ((install)) && dpkg-query -W -f='${Status}' ondaro 2>/dev/null | grep -q 'install ok installed' && [[ ${CI:-} != true ]]; then
  fail "a package ondaro is installed already; this test would replace and remove it"
fi

echo "== building the package"
rm -f "$build"/ondaro_*.deb
cmake --build "$build" --target package >"$build/package.log" 2>&1 || { tail -n 30 "$build/package.log"; fail "cpack failed"; }
debs=("$build"/ondaro_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one ondaro_*.deb in $build, found: ${debs[*]}"
deb=${debs[0]}
[[ $(basename "$deb") == ondaro_1.00-1_amd64.deb ]] || fail "the package is $(basename "$deb"), expected ondaro_1.00-1_amd64.deb"
pass "the package is $(basename "$deb")"

echo "== the package's fields and contents"
field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
for dep in fonts-liberation fonts-dejavu-core libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $depends"
done
pass "Depends names the fonts and the libraries: $depends"
[[ $(field Recommends) == *qt6-wayland* ]] || fail "Recommends lacks qt6-wayland: $(field Recommends)"
pass "Recommends: $(field Recommends)"
[[ $(field Maintainer) == *@* ]] || fail "no maintainer address: $(field Maintainer)"
pass "Maintainer: $(field Maintainer)"
description=$(field Description)
(($(wc -l <<<"$description") >= 3)) || fail "the description has no long part: $description"
pass "Description: $(head -n1 <<<"$description") (and $(($(wc -l <<<"$description") - 1)) more lines)"

echo "== the package's modes"
# Folders 0755, files 0644 or 0755 (the program), the ar members 0644, as
# dpkg-deb makes them, whatever the umask of the build.
modes=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '{print $1}' | sort | uniq -c | awk '{print $1 " " $2}' | paste -sd, -)
odd=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv \
  | awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx)$/ {print $1 " " $NF}')
[[ -z $odd ]] || fail "entries with other modes than 0755 (folders, programs) or 0644 (files): $odd"
[[ $(dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '$NF == "./usr/bin/ondaro" {print $1}') == -rwxr-xr-x ]] \
  || fail "/usr/bin/ondaro is not 0755"
members=$(ar tv "$deb" | awk '{print $1 " " $NF}')
[[ $(awk '$1 != "rw-r--r--"' <<<"$members") == "" ]] || fail "ar members with a mode other than 0644: $members"
pass "folders 0755, files 0644, the program 0755, the ar members 0644 ($modes)"

echo "== a second build of the same commit, under another umask, time zone and folder"
# In a folder of its own, with the same build type and flags, tests left
# out: only the package has to come out the same. Under umask 077 (or 022
# when this build ran under 077), in a time zone fourteen hours ahead of UTC,
# and later than the first.
again=${build}-reproduced
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
first_umask=$(umask)
other_umask=0077
[[ $first_umask != 0077 ]] || other_umask=0022
rm -rf "$again"
(
  umask "$other_umask"
  export TZ=Pacific/Kiritimati
  cmake -S "$root" -B "$again" -G Ninja -DBUILD_TESTING=OFF \
    "-DCMAKE_BUILD_TYPE=$(cache CMAKE_BUILD_TYPE)" \
    "-DONDARO_DISTRIBUTION_FLAGS=$(cache ONDARO_DISTRIBUTION_FLAGS)" \
    && cmake --build "$again" --target package
) >"$build/package-again.log" 2>&1 || { tail -n 30 "$build/package-again.log"; fail "the second build failed"; }
if ! cmp "$deb" "$again/$(basename "$deb")"; then
  if command -v diffoscope >/dev/null; then
    echo "The two packages differ; diffoscope names how:" >&2
    diffoscope --text - "$deb" "$again/$(basename "$deb")" >&2 || true
  else
    echo "The two packages differ; diffoscope would show how:" >&2
    echo "  diffoscope $deb $again/$(basename "$deb")" >&2
  fi
  fail "two builds of one commit (umask $first_umask and $other_umask) give different packages"
fi
rm -rf "$again"
pass "two builds of one commit, under umask $first_umask and $other_umask, in TZ ${TZ:-unset} and Pacific/Kiritimati, give the same package byte for byte ($(stat -c %s "$deb") bytes)"
# Every file is dated SOURCE_DATE_EPOCH: the caller's, or the commit's.
dates=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | awk '{print $4 " " $5}' | sort -u)
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)}
if [[ -n $epoch ]]; then
  [[ $dates == "$(date -u -d "@$epoch" '+%F %T')" ]] \
    || fail "the package's files are dated $(tr '\n' ' ' <<<"$dates")instead of $(date -u -d "@$epoch" '+%F %T')"
  pass "every file in the package is dated $dates UTC, the commit's date"
fi

unpacked=$(mktemp -d)
plain=$(mktemp -d)
installed=0
cleanup() {
  rm -rf "$unpacked" "$plain"
  if ((installed)); then
    echo "== removing the package"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -q ondaro >/dev/null 2>&1 \
      || echo "FAIL: apt-get purge ondaro failed; remove the package by hand" >&2
    [[ ! -e /usr/bin/ondaro ]] || echo "FAIL: /usr/bin/ondaro is still there after removing the package" >&2
  fi
}
trap cleanup EXIT
# Killed or cut off, it still removes what it installed.
trap 'exit 1' INT TERM HUP PIPE
dpkg-deb -x "$deb" "$unpacked"

# The copyright file, the change log and the lintian overrides are
# debhelper's to install in a distribution's build: the package has them, a
# plain `cmake --install` does not.
DESTDIR=$plain cmake --install "$build" --prefix /usr >"$build/install.log" 2>&1 || { cat "$build/install.log"; fail "cmake --install failed"; }
[[ -x $plain/usr/bin/ondaro ]] || fail "cmake --install did not install /usr/bin/ondaro"
for f in /usr/share/doc/ondaro/copyright /usr/share/doc/ondaro/changelog.Debian.gz /usr/share/lintian/overrides/ondaro; do
  [[ -f $unpacked$f ]] || fail "the package lacks $f"
  [[ ! -e $plain$f ]] || fail "a plain cmake --install installs $f, which is debhelper's job"
done
pass "the package holds the copyright file, change log and lintian overrides; a plain cmake --install leaves them out"
binary=$unpacked/usr/bin/ondaro
file -b "$binary" | grep -q ', stripped' || fail "the binary is not stripped: $(file -b "$binary")"
pass "the binary is stripped"
if readelf -d "$binary" | grep -E 'RUNPATH|RPATH'; then
  fail "the binary carries a library search path"
fi
pass "the binary has no RUNPATH or RPATH"
# Control flow protection cannot be had on Debian 12: its C start files
# (Scrt1.o, crti.o) carry no IBT or SHSTK marks, so the linker drops them
# from every program. Everything else is required.
hardening() { hardening-check --nocfprotection "$1" || fail "hardening-check finds $1 unhardened"; }
hardening "$binary"
pass "hardening-check: $(hardening-check --nocfprotection "$binary" | sed -n 's/^ \([^:]*\): \(yes\|unknown\).*/\1 \2/p' | paste -sd, -)"

echo "== the menu entry, the metainfo, the manual page and the copyright file"
desktop=$unpacked/usr/share/applications/ondaro.desktop
metainfo=$unpacked/usr/share/metainfo/org.example.ondaro.metainfo.xml
manual=$unpacked/usr/share/man/man1/ondaro.1.gz
copyright=$unpacked/usr/share/doc/ondaro/copyright
desktop-file-validate "$desktop" || fail "desktop-file-validate reports problems"
pass "the desktop entry passes desktop-file-validate"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[[ $exec_line == "ondaro --steady-pace" ]] || fail "the menu entry starts '$exec_line', not 'ondaro --steady-pace'"
pass "the menu entry starts $exec_line"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate reports problems"
pass "the metainfo passes appstreamcli validate --no-net --pedantic"
page=$(MANPAGER=cat MANWIDTH=80 man --warnings -l "$manual" 2>"$unpacked/man-warnings") || fail "man -l ondaro.1.gz failed"
[[ ! -s $unpacked/man-warnings ]] || fail "man ondaro warns: $(cat "$unpacked/man-warnings")"
for heading in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS"; do
  grep -q "^$heading" <<<"$page" || fail "the manual page has no $heading section"
done
grep -q -- '--steady-pace' <<<"$page" || fail "the manual page does not tell of --steady-pace"
pass "the manual page renders without warnings"
# The manual page tells of every option that --help lists (--help needs no
# display; a program without a command line of its own would try to open one).
if help=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 10 "$binary" --help 2>/dev/null); then
  options=$(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
  for option in $options; do
    grep -q -- "$option" <<<"$page" || fail "ondaro --help lists $option, the manual page does not"
  done
  pass "the manual page tells of every option ondaro --help lists: $(tr '\n' ' ' <<<"$options")"
else
  echo "NOTE: ondaro --help did not answer without a display; its options were not compared with the manual page"
fi
head -n1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "the copyright file is not in the machine-readable format"
grep -q '^License: GPL-3+$' "$copyright" && grep -q '/usr/share/common-licenses/GPL-3' "$copyright" \
  || fail "the copyright file does not grant the GPL, version 3 or later"
pass "the copyright file grants GPL-3+ (metadata CC0-1.0) in the machine-readable format"

echo "== lintian"
# Errors and warnings fail; any other tag is shown.
lintian --fail-on error,warning --info --pedantic "$deb" || fail "lintian reports errors or warnings"
pass "lintian reports no error and no warning"

if ((!install)); then
  echo "NOTE: not root and not in CI: the package was checked unpacked, not installed"
  echo "      (installing it needs root: run this script as root, or with CI=true and sudo)"
  exit 0
fi

echo "== installing"
installed=1
# Slim Debian images tell dpkg to leave out manual pages and documents; the
# package's own are part of what is checked, so they are let in.
(cd "$build" && DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q \
  -o Dpkg::Options::=--path-include=/usr/share/man/man1/ondaro.1.gz \
  -o Dpkg::Options::=--path-include='/usr/share/doc/ondaro/*' \
  "./$(basename "$deb")") >"$unpacked/apt.log" 2>&1 \
  || { cat "$unpacked/apt.log"; fail "apt-get install failed"; }
dpkg-query -W -f='${Status}' ondaro | grep -q 'install ok installed' || fail "dpkg does not list ondaro as installed"
pass "apt-get installed $(dpkg-query -W -f='${Package} ${Version}' ondaro)"

for f in "${INSTALLED_FILES[@]}"; do
  [[ -f $f ]] || fail "$f is not installed"
done
pass "installed: ${INSTALLED_FILES[*]}"
for size in "${ICON_SIZES[@]}"; do
  icon=/usr/share/icons/hicolor/${size}x$size/apps/ondaro.png
  [[ -f $icon ]] || fail "$icon is not installed"
  [[ $(identify -format '%wx%h' "$icon") == "${size}x$size" ]] || fail "$icon is $(identify -format '%wx%h' "$icon")"
done
pass "the icons are ${ICON_SIZES[*]} pixels square, each in its own folder"

[[ $(command -v ondaro) == /usr/bin/ondaro ]] || fail "ondaro on the PATH is $(command -v ondaro || echo missing)"
pass "ondaro on the PATH is /usr/bin/ondaro"
[[ $(man -w ondaro) == /usr/share/man/man1/ondaro.1.gz ]] || fail "man finds $(man -w ondaro 2>&1) for ondaro"
pass "man ondaro finds the installed manual page"
cmp -s "$unpacked/usr/bin/ondaro" /usr/bin/ondaro || fail "/usr/bin/ondaro is not the package's binary"
hardening /usr/bin/ondaro
pass "hardening-check passes on the installed /usr/bin/ondaro"

echo "== the installed program, started as its menu entry starts it"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/ondaro.desktop)
read -r -a words <<<"$exec_line"
program=$(command -v "${words[0]}") || fail "the desktop entry's Exec=$exec_line is not on the PATH"
# The window test starts the program it is given; this one starts it with
# the menu entry's arguments.
printf '#!/bin/sh\nexec %q%s "$@"\n' "$program" "$(printf ' %q' "${words[@]:1}")" >"$unpacked/menu-entry"
chmod +x "$unpacked/menu-entry"
bash "$root/tests/e2e/window_opens.sh" "$unpacked/menu-entry" || fail "the installed program's window did not open as it should"
pass "$exec_line (the menu entry's command) opens its window and runs"
