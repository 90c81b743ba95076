#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Runs one of the page's tests under node, where it can run: it is skipped
# (status 77), with the reason, where node, the pinned modules
# (tests/web/install_modules.sh installs them) or the built page is missing.
#   node_test.sh TEST.mjs
set -u
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIP: $*"; exit 77; }
node=$(command -v node || command -v nodejs) || skip "node is not installed (nodejs)"
[[ -d $here/node_modules/puppeteer-core ]] \
  || skip "the page tests' modules are not installed (run tests/web/install_modules.sh)"
[[ -n ${ONDARO_PAGE:-} && -f $ONDARO_PAGE ]] || skip "the page is not built (${ONDARO_PAGE:-ONDARO_PAGE is not set}); web.page_is_built builds it"
# Named in the environment of the browsers it starts, for scripts/subreaper.py.
export ONDARO_TEST=${ONDARO_TEST:-web.${1%.mjs}}
exec "$node" "$here/$1"
