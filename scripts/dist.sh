#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes the release tarball of a commit: ondaro-VERSION.tar.gz, holding what
# git tracks at that commit under ondaro-VERSION/, and nothing else (no build
# folder, no file that is not committed).
#
#   scripts/dist.sh [COMMIT [OUT-DIR]]
#
# COMMIT defaults to HEAD, OUT-DIR to the current folder. VERSION is the
# program's, as the change log's first entry at that commit gives it, less
# the Debian revision ("1.00" for "ondaro (1.00-1)"); the build checks that it
# matches project(VERSION). The same commit always gives the same tarball,
# byte for byte: git dates every entry with the commit's time, the modes are
# 0644 and 0755 whatever the umask, and gzip writes no name or time.
# Prints the tarball's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-HEAD}
out=${2:-.}

cd "$root"
git rev-parse --verify --quiet "$commit^{commit}" >/dev/null || { echo "dist.sh: no commit $commit" >&2; exit 2; }
top=$(git show "$commit:packaging/changelog.Debian" | head -n1)
[[ $top =~ ^ondaro\ \(([0-9][^-\)]*)-[^\)]+\)\  ]] \
  || { echo "dist.sh: the change log at $commit starts '$top', not 'ondaro (VERSION-REVISION) '" >&2; exit 1; }
version=${BASH_REMATCH[1]}
name=ondaro-$version
mkdir -p "$out"
tarball=$(cd "$out" && pwd)/$name.tar.gz
git -c tar.umask=022 archive --format=tar --prefix="$name/" "$commit" | gzip -9n >"$tarball.new"
mv "$tarball.new" "$tarball"
echo "$tarball"
