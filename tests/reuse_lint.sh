#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every file of the source tree says its copyright and licence, in an SPDX
# header of its own or in .reuse/dep5, and every licence named has its text
# in LICENSES/: `reuse lint` passes. Skipped (77) where reuse is not
# installed, except in CI, and outside a git checkout, where reuse would
# also read the build folders.
#   reuse_lint.sh SOURCE-DIR
set -u
root=$1
if ! command -v reuse >/dev/null; then
    if [[ ${CI:-} == true ]]; then
        echo "FAIL: reuse is not installed (scripts/setup.sh installs it)"
        exit 1
    fi
    echo "SKIP: reuse is not installed"
    exit 77
fi
if ! git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "SKIP: $root is not a git checkout"
    exit 77
fi
if reuse --root "$root" lint; then
    echo "PASS: reuse lint"
else
    echo "FAIL: reuse lint: the files above lack a copyright or licence"
    exit 1
fi
