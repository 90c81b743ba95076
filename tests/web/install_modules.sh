#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the modules the page's tests use, as package-lock.json pins them,
# into tests/web/node_modules: puppeteer-core, without a browser of its own
# (the tests drive Debian's). Part of the set-up, before the tests run: the
# tests themselves never reach the network, and skip without the modules.
# Does nothing when the installed modules are those of the lockfile.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
if [[ -d node_modules/puppeteer-core && ! package-lock.json -nt node_modules/.package-lock.json ]]; then
  exit 0
fi
echo "Installing the page tests' modules (npm ci in $here)"
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
