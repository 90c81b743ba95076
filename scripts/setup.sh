#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages Ondaro needs to build, run and test, where any
# is missing. Runs apt-get through sudo when not root.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build qt6-base-dev libbenchmark-dev
  # WebAssembly: the core's sine and cosine are tested there too, under node
  emscripten nodejs
  # the X events that tell of a window destroyed from outside
  libxcb1-dev
  # fonts the window names: metric-compatible faces, and Greek letters (and
  # fc-list, with which the tests look for them)
  fonts-liberation fonts-dejavu-core fontconfig
  # end-to-end tests in a real X window, their screenshots, timing and the
  # window manager's close request; DAMAGE and pings from outside
  xvfb xdotool x11-utils imagemagick bc python3 python3-xlib
  # a window manager, to resize, maximise and make full screen the window
  openbox
  # where a program that does not end when it should is stuck
  gdb
  # the picture copied to the X clipboard, read back
  xclip
  # the same on Wayland: a compositor and Qt's platform for it, and a
  # second compositor (GNOME's, headless) whose frame callbacks differ
  weston qt6-wayland mutter
  # fuzz harnesses: clang with libFuzzer and its sanitizer runtimes
  clang libclang-rt-14-dev
  # the window read as a screen reader reads it, over AT-SPI in a D-Bus
  # session of the test's own
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  # a headless mutter's pointer, moved through its remote-desktop interface
  python3-dbus
  # and heard, by a real screen reader
  orca
  # the Debian package: built with the libraries' dependencies worked out,
  # checked, installed and started
  dpkg-dev file lintian appstream desktop-file-utils man-db git
  # its binary's hardening (hardening-check) and every file's licence
  devscripts reuse
  # what differs between two builds that should be the same
  diffoscope-minimal
  # the browser edition: the modules emscripten's JavaScript steps use, the
  # fonts cut down with fontTools into WOFF2 (brotli), the browsers its
  # tests drive
  node-acorn python3-fonttools python3-brotli chromium firefox-esr
)
# npm installs the page tests' pinned modules; a node from elsewhere brings
# its own npm, which Debian's would conflict with.
if ! command -v npm >/dev/null; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
