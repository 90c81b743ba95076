#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the page and installs the pinned test modules, for the page's tests.
# Exits 77 (skipped) when emscripten or node is missing, except in CI.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

for tool in em++ node npm; do
  if ! command -v "$tool" >/dev/null; then
    if [ -n "${CI:-}" ]; then echo "$tool is missing" >&2; exit 1; fi
    echo "SKIP: $tool is not installed"; exit 77
  fi
done

# The modules the lockfile pins, from the npm registry; no browser download.
cd "$here"
if ! [ -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
fi
"$root/scripts/web.sh"
