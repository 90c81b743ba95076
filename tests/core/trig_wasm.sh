#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds trig_test.cpp with the core's sine and cosine to WebAssembly and runs
# it under node. Usage: trig_wasm.sh SOURCE_DIR OUTPUT_DIR
set -euo pipefail
root=$1
out=$2

missing() {
  echo "SKIP: $1 is not installed"
  exit 77
}
command -v em++ >/dev/null || missing em++
node=$(command -v node || command -v nodejs) || missing node

# emscripten's own steps need Debian's packaged JavaScript modules, which a
# node from elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

mkdir -p "$out"
# One file, the WebAssembly inside: the test needs nothing beside it. The
# sweep's angles take 32 MB, more than the initial heap.
em++ -std=c++20 -O2 -Wall -Wextra -Werror -ffp-contract=off -sSINGLE_FILE=1 -sENVIRONMENT=node \
  -sALLOW_MEMORY_GROWTH=1 \
  -I "$root" "$root/tests/core/trig_test.cpp" "$root/core/math/trig.cpp" -o "$out/trig_test.js"
# node quotes the failing line of a crash, here the whole one-line program:
# keep the start of each line only.
"$node" "$out/trig_test.js" 2>&1 | cut -c1-400
