#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds the page for the page's tests. Exits 77 (skipped), with the reason,
# when emscripten or node (which emscripten's own steps run on) is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

for tool in em++ node; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"; exit 77
  fi
done
"$root/scripts/web.sh"
