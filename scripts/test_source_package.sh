#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Ondaro as a distribution would, from its release tarball, in a
# fresh Debian 12 root, and checks what comes out.
#
#   scripts/test_source_package.sh [--check] [OUT-DIR]
#
# 1. scripts/dist.sh makes the tarball of HEAD, twice (the second time under
#    another umask and time zone): the two must be the same byte for byte,
#    and hold no build output.
# 2. mmdebstrap makes a Debian 12 root from Debian's mirror holding only
#    build-essential, dpkg-dev and, through apt-get build-dep, the
#    Build-Depends of packaging/debian/control. In it the tarball is
#    unpacked as the .orig.tar.gz, packaging/debian is copied to debian/ and
#    `dpkg-buildpackage -us -uc` builds the source and binary packages with
#    DEB_BUILD_OPTIONS=nocheck; with --check, then once more in the same
#    root with the tests built and run by dh_auto_test.
# 3. On this machine: lintian on the .dsc, the .changes and the .deb (no
#    error or warning) and hardening-check on the program.
# 4. In a second fresh root holding only the build packages the README
#    names, CPack's package is built from the same tarball; the two
#    packages' files and modes must be the same, less what debhelper adds
#    itself.
#
# OUT-DIR (default build/source-package) gets the tarball, the packages and
# the build logs. Needs root (mmdebstrap makes the roots with chroot), the
# network to a Debian mirror (ONDARO_DEBIAN_MIRROR and
# ONDARO_DEBIAN_SECURITY_MIRROR; by default the ones this machine's apt
# sources name), git, mmdebstrap, lintian and devscripts. Every check prints
# "PASS: ..." or "FAIL: ..."; the first failure ends the script with status 1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=0
if [[ ${1:-} == --check ]]; then
  check=1
  shift
fi
out=${1:-$root/build/source-package}

# apt_uri SUITE-PATTERN: the first address this machine's apt sources give
# for a suite matching the pattern, in either format of sources.
apt_uri() {
  local pattern=$1
  {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
      | awk -v p="$pattern" '$1 == "deb" { i = 2; if ($2 ~ /^\[/) while ($i !~ /\]$/) i++; if ($2 ~ /^\[/) i++; if ($(i + 1) ~ p) print $i }'
    cat /etc/apt/sources.list.d/*.sources 2>/dev/null \
      | awk -v p="$pattern" 'BEGIN { RS = ""; FS = "\n" } { uri = ""; ok = 0; for (j = 1; j <= NF; j++) {
          if ($j ~ /^URIs:/) { split($j, u, " "); uri = u[2] } if ($j ~ /^Suites:/ && $j ~ p) ok = 1 } if (ok && uri != "") print uri }'
  } | head -n1
}
mirror=${ONDARO_DEBIAN_MIRROR:-$(apt_uri '(^| )bookworm( |$)')}
security=${ONDARO_DEBIAN_SECURITY_MIRROR:-$(apt_uri 'bookworm-security')}
[[ -n $mirror && -n $security ]] \
  || { printf 'FAIL: %s\n' "no Debian 12 mirror in this machine's apt sources: set ONDARO_DEBIAN_MIRROR and ONDARO_DEBIAN_SECURITY_MIRROR" >&2; exit 1; }

pass() { printf 'PASS: %s\n' "$*"; }
fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }

[[ $(id -u) -eq 0 ]] || fail "run this as root: mmdebstrap makes the build root with chroot"
for tool in mmdebstrap lintian hardening-check dpkg-deb git; do
  command -v "$tool" >/dev/null || fail "$tool is missing (apt-get install mmdebstrap lintian devscripts dpkg-dev git)"
done

rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)

echo "== the release tarball"
tarball=$("$root/scripts/dist.sh" HEAD "$out")
again=$(umask 077 && TZ=Pacific/Kiritimati "$root/scripts/dist.sh" HEAD "$out/again")
cmp "$tarball" "$again" || fail "two runs of dist.sh on one commit give different tarballs"
rm -rf "$out/again"
name=$(basename "$tarball" .tar.gz)
version=${name#ondaro-}
pass "dist.sh makes $(basename "$tarball") ($(stat -c %s "$tarball") bytes), the same under umask 077 in another time zone"
entries=$(tar -tzf "$tarball")
[[ -z $(grep -v "^$name/" <<<"$entries" || true) ]] || fail "the tarball holds entries outside $name/"
built=$(grep -E "^$name/(build[^/]*|obj-[^/]*|debian|_CPack_Packages|tests/web/node_modules)/|/CMakeCache\.txt$|\.o$|^$name/compile_commands\.json$" <<<"$entries" || true)
[[ -z $built ]] || fail "the tarball holds build output: $(head -n 5 <<<"$built")"
tracked=$(git -C "$root" ls-files | wc -l)
files=$(grep -vc '/$' <<<"$entries")
((files == tracked)) || fail "the tarball holds $files files, git tracks $tracked at HEAD"
pass "the tarball holds the $files files git tracks, under $name/, and no build output"
cp "$tarball" "$out/ondaro_$version.orig.tar.gz"

echo "== building the packages in a fresh Debian 12 root"
# The same steps for each build, in /build/NAME of the root: the tarball
# unpacked, the reference debian/ directory added, dpkg-buildpackage.
build_step() { # NAME DEB_BUILD_OPTIONS
  printf 'mkdir -p /build/%s && cd /build/%s && cp ../ondaro_%s.orig.tar.gz . && tar -xzf ondaro_%s.orig.tar.gz' "$1" "$1" "$version" "$version"
  printf ' && cd %s && cp -a packaging/debian debian' "$name"
  printf ' && { DEB_BUILD_OPTIONS=%q dpkg-buildpackage -us -uc >../build.log 2>&1; echo $? >../status; }' "$2"
}
steps="$(build_step nocheck "nocheck parallel=6")"
if ((check)); then
  steps+=" && $(build_step check "parallel=6")"
fi
started=$(date +%s)
mmdebstrap --variant=buildd --include=dpkg-dev bookworm /dev/null \
  "deb $mirror bookworm main" "deb $mirror bookworm-updates main" "deb $security bookworm-security main" \
  --customize-hook="mkdir -p \"\$1/build\"" \
  --customize-hook="upload $out/ondaro_$version.orig.tar.gz /build/ondaro_$version.orig.tar.gz" \
  --customize-hook="chroot \"\$1\" sh -c 'mkdir -p /tmp/bd && cd /tmp/bd && tar -xzf /build/ondaro_$version.orig.tar.gz && cp -a $name/packaging/debian $name/debian && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q ./$name' >$out/build-deps.log 2>&1" \
  --customize-hook="chroot \"\$1\" sh -c '$steps'" \
  --customize-hook="chroot \"\$1\" dpkg-query -W -f='\${Package}\\n' | wc -l >$out/root-packages" \
  --customize-hook="sync-out /build $out/root" \
  >"$out/mmdebstrap.log" 2>&1 || { tail -n 30 "$out/mmdebstrap.log"; fail "mmdebstrap failed (log: $out/mmdebstrap.log)"; }
seconds=$(($(date +%s) - started))
pass "a Debian 12 root of $(cat "$out/root-packages") packages, its Build-Depends installed ($out/build-deps.log), in ${seconds} s in all"

nocheck=$out/root/nocheck
[[ $(cat "$nocheck/status") == 0 ]] || { tail -n 40 "$nocheck/build.log"; fail "dpkg-buildpackage with nocheck failed (log: $nocheck/build.log)"; }
pass "dpkg-buildpackage -us -uc with DEB_BUILD_OPTIONS=nocheck built: $(cd "$nocheck" && ls ./*.dsc ./*.deb ./*.changes | tr '\n' ' ')"
# No compile step under tests/, and ctest never started.
! grep -q -e 'Test project' -e '^\[[0-9]*/[0-9]*\] .*/tests/' "$nocheck/build.log" || fail "the nocheck build built or ran tests (log: $nocheck/build.log)"
grep -q -- '-DBUILD_TESTING=OFF' "$nocheck/build.log" || fail "the nocheck build did not configure with BUILD_TESTING=OFF"
pass "with nocheck no test is built or run (BUILD_TESTING=OFF)"

echo "== lintian"
deb=$nocheck/ondaro_${version}-1_amd64.deb
for file in "$nocheck/ondaro_${version}-1.dsc" "$nocheck/ondaro_${version}-1_amd64.changes" "$deb"; do
  lintian --fail-on error,warning --info --pedantic "$file" || fail "lintian reports errors or warnings on $(basename "$file")"
  pass "lintian reports no error and no warning on $(basename "$file")"
done

echo "== the program"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked/dh"
hardening-check --nocfprotection "$unpacked/dh/usr/bin/ondaro" || fail "hardening-check finds the program unhardened"
pass "hardening-check: $(hardening-check --nocfprotection "$unpacked/dh/usr/bin/ondaro" | sed -n 's/^ \([^:]*\): \(yes\|unknown\).*/\1 \2/p' | paste -sd, -)"

echo "== CPack's package, from the same tarball, in a root with the README's build packages alone"
# Debian's apt variant, which has no compiler, and the packages that the
# README's Packaging section names.
readonly CPACK_BUILD_PACKAGES=build-essential,cmake,ninja-build,qt6-base-dev,libxcb1-dev,file
mkdir -p "$out/cpack"
mmdebstrap --variant=apt --include="$CPACK_BUILD_PACKAGES" bookworm /dev/null \
  "deb $mirror bookworm main" "deb $mirror bookworm-updates main" "deb $security bookworm-security main" \
  --customize-hook="mkdir -p \"\$1/build\"" \
  --customize-hook="upload $tarball /build/$name.tar.gz" \
  --customize-hook="chroot \"\$1\" sh -c 'cd /build && tar -xzf $name.tar.gz && cmake -S $name -B release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF && cmake --build release --parallel 6 --target package' >$out/cpack/build.log 2>&1" \
  --customize-hook="download /build/release/ondaro_${version}-1_amd64.deb $out/ondaro_${version}-1_amd64.cpack.deb" \
  >"$out/cpack/mmdebstrap.log" 2>&1 || { tail -n 30 "$out/cpack/build.log"; fail "CPack's package did not build from the tarball in a root with $CPACK_BUILD_PACKAGES (log: $out/cpack/build.log)"; }
pass "CPack's package builds from the tarball in a root with $CPACK_BUILD_PACKAGES"
# dpkg-deb archives the root folder "./" itself, which cpack leaves out.
listing() { dpkg-deb --fsys-tarfile "$1" | tar -tv | awk '$NF != "./" {print $1 " " $NF}' | sed 's|/$||' | sort -k2; }
listing "$deb" >"$out/files.dh"
listing "$out/ondaro_${version}-1_amd64.cpack.deb" >"$out/files.cpack"
# Beyond that root entry debhelper adds nothing to the package's files: its
# md5sums are control data, and the debugging symbols go in a package of
# their own (ondaro-dbgsym).
if ! diff -u "$out/files.cpack" "$out/files.dh" >"$out/files.diff"; then
  cat "$out/files.diff" >&2
  fail "the packages' files differ (- CPack's, + debhelper's)"
fi
pass "the package holds the same $(wc -l <"$out/files.dh") files and folders, with the same modes, as CPack's"
echo "sizes in bytes: $( (cd "$out" && stat -c '%n %s' "$name.tar.gz" ./*.cpack.deb && cd "$nocheck" && stat -c '%n %s' ./*.dsc ./*.debian.tar.* ./*.deb) | sed 's|^\./||' | paste -sd, -)"

if ((check)); then
  echo "== the build with the checks"
  log=$out/root/check/build.log
  grep -E '^ *[0-9]+/[0-9]+ Test +#' "$log" | grep -v ' Passed ' || true
  [[ $(cat "$out/root/check/status") == 0 ]] || fail "dpkg-buildpackage with the checks failed: $(grep -E 'tests passed' "$log" | tail -n 1) (log: $log)"
  pass "dpkg-buildpackage -us -uc with the checks: $(grep -E 'tests passed' "$log" | tail -n 1)"
fi
