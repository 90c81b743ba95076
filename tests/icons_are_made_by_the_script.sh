#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The icon files in app/icons are exactly what scripts/make_icons.py draws:
# the window icon's three XPM images and the desktop icons, PNG and SVG.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$root/scripts/make_icons.py" --out "$out"
made=$(cd "$out" && find . -type f | sort)
kept=$(cd "$root/app/icons" && find . -type f | sort)
if [[ $made != "$kept" ]]; then
    echo "FAIL: the script makes other files than app/icons holds:"
    diff <(echo "$made") <(echo "$kept") || true
    exit 1
fi
status=0
while read -r f; do
    if cmp -s "$out/$f" "$root/app/icons/$f"; then
        echo "PASS: app/icons/${f#./} is what the script draws"
    else
        echo "FAIL: app/icons/${f#./} differs from what the script draws; run scripts/make_icons.py"
        status=1
    fi
done <<<"$made"
exit $status
