#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the browser edition, build/web/ondaro.html, one file that holds the
# program, its fonts and its icon, and prints its path. --open also opens it
# in the default browser.
#
#   scripts/web.sh [--open]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
open=false
for arg in "$@"; do
  case "$arg" in
    --open) open=true ;;
    -h|--help) sed -n '5,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$arg'" >&2; exit 2 ;;
  esac
done

# emscripten's JavaScript steps need the modules Debian packages for its own
# node; a node from elsewhere finds them through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The fonts are cut down with Debian's fontTools, whatever python3 is first
# on the path.
python=/usr/bin/python3

# The host's compiler flags (dpkg-buildflags exports them to a package's
# build) are for the native compiler: emscripten's clang and wasm-ld take
# neither its hardening (-fstack-protector-strong leaves __stack_chk_guard
# undefined) nor its -specs files. The page is built with its own flags only.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS

build="$root/build/web"
mkdir -p "$build"
# ONDARO_HOMEPAGE in the environment sets the web site the title names, as
# the desktop's build setting of that name does.
emcmake cmake -S "$root/web" -B "$build/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPython3_EXECUTABLE="$python" ${ONDARO_HOMEPAGE:+"-DONDARO_HOMEPAGE=$ONDARO_HOMEPAGE"} >"$build.configure.log" 2>&1 || { cat "$build.configure.log" >&2; exit 1; }
cmake --build "$build/wasm" >&2
cp "$build/wasm/ondaro.html" "$build/ondaro.html"
# The page the tests of a failing run open.
cp "$build/wasm/ondaro_failing_run.html" "$build/ondaro_failing_run.html"
echo "$build/ondaro.html"
if $open; then
  xdg-open "$build/ondaro.html" >/dev/null 2>&1 &
fi
