#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Every file of the source tree says its copyright and licence, in an SPDX
# header of its own or in .reuse/dep5, and every licence named has its text
# in LICENSES/: `reuse lint` passes. Skipped (77) where reuse is not
# installed.
#
# What is checked is the source, not what builds and packaging leave in the
# tree (build folders, a debian/ folder, node modules): in a git checkout,
# the files git tracks, as they are in the working tree; elsewhere, as in a
# release tarball, the tree less the folders those make. reuse reads a copy.
#   reuse_lint.sh SOURCE-DIR
set -u
root=$(cd "$1" && pwd) || exit 2
if ! command -v reuse >/dev/null; then
    echo "SKIP: reuse is not installed"
    exit 77
fi
copy=$(mktemp -d "${TMPDIR:-/tmp}/ondaro-reuse.XXXXXX") || exit 2
trap 'rm -rf "$copy"' EXIT

top=$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)
if [[ -n $top && $(cd "$top" && pwd) == "$root" ]]; then
    echo "checking the files git tracks in $root"
    # Tracked files deleted in the working tree are left out.
    (cd "$root" && git ls-files -z | while IFS= read -r -d '' f; do
        [[ -e $f || -L $f ]] && printf '%s\0' "$f"
    done | tar --null -T - -cf -) | tar -C "$copy" -xf - || { echo "FAIL: cannot copy the tracked files"; exit 1; }
else
    echo "checking $root, not a git checkout, less build and packaging output"
    tar -C "$root" --anchored --exclude='./build*' --exclude='./obj-*' --exclude=./debian --exclude=./.pc \
        --exclude=./tests/web/node_modules --exclude=./.git -cf - . | tar -C "$copy" -xf - \
        || { echo "FAIL: cannot copy the tree"; exit 1; }
fi
if reuse --root "$copy" lint; then
    echo "PASS: reuse lint"
else
    echo "FAIL: reuse lint: the files above lack a copyright or licence"
    exit 1
fi
