#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, then builds and runs the whole test suite twice:
# an optimised build with warnings as errors (benchmarks built too), and a
# build with AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes the
# runtime for about a minute. As root or in CI it also builds, installs,
# checks and removes the Debian package.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/scripts/setup.sh"

# ctest_options: what narrows the second build's run.
ctest_options=()
run_suite() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" --parallel "$jobs"
  # Each test starts its own display or none, so they can run side by side.
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" "${ctest_options[@]}"
}

echo "== optimised build"
run_suite "$root/build/test-release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDARO_WERROR=ON

# The package is installed system-wide to be tested, so only where that is
# wanted: in CI, or when run as root.
if [[ $(id -u) -eq 0 || ${CI:-} == true ]]; then
  echo "== the Debian package, installed and removed again"
  "$root/scripts/test_package.sh" "$root/build/test-release"
else
  echo "== skipping the Debian package's test: it installs system-wide, so it runs as root or in CI only"
fi

echo "== sanitizer build"
export ASAN_OPTIONS=abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The page's tests that run none of the desktop's code ran in the first build.
ctest_options=(--label-exclude page_only)
# Assertions on, and -O1, at which the sanitizers' checks cost a third of
# the time they take unoptimised and still see every access.
run_suite "$root/build/test-sanitize" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DONDARO_SANITIZE=ON \
  -DONDARO_BENCHMARKS=OFF

echo "== fuzzing"
"$root/scripts/fuzz.sh" "$root/build/fuzz"

echo "== all tests passed in both builds, and fuzzing found no fault"
