#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, then builds and runs the whole test suite twice:
# an optimised build with warnings as errors (benchmarks built too), and a
# build with AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes the
# runtime for about a minute. As root or in CI it also builds, installs,
# checks and removes the Debian package.
#
# Every stage runs, also after one has failed (a stage whose build failed
# has nothing to run), and a summary of their verdicts ends the output; the
# exit status is 1 if any failed. Each run of the suite passes only if no
# test was skipped (the set-up installs what every test needs, so a skip is
# a set-up that went wrong) and no process a test started is left running
# after it (scripts/subreaper.py ends and names them).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# Most tests wait on a display, a compositor or a browser far longer than
# they compute, so on a machine of few cores they still run four at a time.
test_jobs=$((jobs < 4 ? 4 : jobs))

# The set-up: the Debian packages, then the page tests' pinned modules.
"$root/scripts/setup.sh" || { echo "== the set-up failed; nothing was built" >&2; exit 1; }
"$root/tests/web/install_modules.sh" || { echo "== the page tests' modules could not be installed" >&2; exit 1; }

summary=()
failed=0
# verdict STAGE VERDICT [DETAIL]: records a stage's verdict (passed, failed,
# skipped or not run) for the summary.
verdict() {
  summary+=("$(printf '%-34s %s' "$1" "$2${3:+: $3}")")
  [[ $2 == failed || $2 == "not run" ]] && failed=1
  echo "== $1: $2${3:+: $3}"
}

# skipped_tests JUNIT: one line per skipped test, "NAME: REASON", from
# ctest's JUnit report (the reason is the test's own "SKIP: ..." line).
skipped_tests() {
  python3 - "$1" <<'EOF'
import re, sys
import xml.etree.ElementTree as ET
for case in ET.parse(sys.argv[1]).getroot().iter('testcase'):
    skipped = case.find('skipped')
    if case.get('status') != 'notrun' or skipped is None:
        continue
    if not skipped.get('message', '').startswith('SKIP_'):
        continue  # not run for another reason, which ctest counts as failed
    out = case.findtext('system-out') or ''
    reason = re.search(r'^(?:\d+: )?SKIP: (.*)$', out, re.M)
    print(f"{case.get('name')}: {reason.group(1) if reason else skipped.get('message')}")
EOF
}

# ctest_options: what narrows the second build's run.
ctest_options=()
# The end-to-end and page tests leave cores idle while they wait on the
# windows they drive: the next stage's build runs meanwhile, in the
# background at the lowest priority (SCHED_IDLE), which takes only what
# the tests leave. prebuild DIR CMAKE-ARGS...: starts it, its output in
# DIR.log; run_suite finishes that build in the foreground.
declare -A prebuilding=()
prebuild() {
  local dir=$1
  shift
  mkdir -p "$(dirname "$dir")"
  setsid chrt --idle 0 nice -n 19 bash -c 'cmake -S "$1" -B "$2" -G Ninja "${@:4}" && cmake --build "$2" --parallel "$3"' \
    prebuild "$root" "$dir" "$jobs" "$@" >"$dir.log" 2>&1 &
  prebuilding[$dir]=$!
  # A run that stops early ends the build too (its own process group).
  trap 'for pid in "${prebuilding[@]}"; do kill -- "-$pid"; done 2>/dev/null' EXIT
}
# after_build: a command run_suite runs once its build has passed.
after_build=()
# run_suite NAME DIR CMAKE-ARGS...: builds DIR and runs its tests, with the
# verdicts of the build, the tests, the skips and the processes left.
run_suite() {
  local name=$1 dir=$2 skipped left
  shift 2
  echo "== $name build"
  if [[ -n ${prebuilding[$dir]:-} ]]; then
    wait "${prebuilding[$dir]}"
    echo "(built in the background while the tests before ran: $dir.log)"
    cat "$dir.log"
    unset "prebuilding[$dir]"
  fi
  if ! { cmake -S "$root" -B "$dir" -G Ninja "$@" && cmake --build "$dir" --parallel "$jobs"; }; then
    verdict "$name build" failed
    verdict "$name tests" "not run" "the build failed"
    return 1
  fi
  verdict "$name build" passed
  ((${#after_build[@]})) && "${after_build[@]}"
  after_build=()
  echo "== $name tests"
  rm -f "$dir/junit.xml" "$dir/left-running"
  # Each test starts its own display or none, so they can run side by side.
  if "$root/scripts/subreaper.py" --left "$dir/left-running" -- \
    ctest --test-dir "$dir" --output-on-failure --parallel "$test_jobs" --output-junit "$dir/junit.xml" \
    "${ctest_options[@]}"; then
    verdict "$name tests" passed
  else
    verdict "$name tests" failed
  fi
  if [[ -r $dir/junit.xml ]] && skipped=$(skipped_tests "$dir/junit.xml"); then
    if [[ -z $skipped ]]; then
      verdict "$name tests: none skipped" passed
    else
      printf '%s\n' "$skipped" | sed 's/^/  skipped: /'
      verdict "$name tests: none skipped" failed "$(grep -c . <<<"$skipped") skipped, which the set-up should have made runnable"
    fi
  else
    verdict "$name tests: none skipped" failed "no report from ctest"
  fi
  left=$(cat "$dir/left-running" 2>/dev/null) || left=unknown
  if [[ $left == 0 ]]; then
    verdict "$name tests: no process left" passed
  else
    verdict "$name tests: no process left" failed "$left left running (listed above by subreaper.py)"
  fi
}

# Assertions on, and -O1, at which the sanitizers' checks cost a third of
# the time they take unoptimised and still see every access.
sanitizer_build=("$root/build/test-sanitize" -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" -DONDARO_SANITIZE=ON
  -DONDARO_BENCHMARKS=OFF)
after_build=(prebuild "${sanitizer_build[@]}")
run_suite optimised "$root/build/test-release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDARO_WERROR=ON

# The package is installed system-wide to be tested, so only where that is
# wanted: in CI, or when run as root.
if [[ $(id -u) -eq 0 || ${CI:-} == true ]]; then
  echo "== the Debian package, installed and removed again"
  if ! [[ -x $root/build/test-release/app/ondaro ]]; then
    verdict "Debian package" "not run" "the optimised build failed"
  elif "$root/scripts/test_package.sh" "$root/build/test-release"; then
    verdict "Debian package" passed
  else
    verdict "Debian package" failed
  fi
else
  verdict "Debian package" skipped "it installs system-wide, so it runs as root or in CI only"
fi

export ASAN_OPTIONS=abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The page is built alike for every build of the desktop (by emscripten,
# without sanitizers), and its tests ran in the first build. What they run
# of this build, the desktop's picture after a run and its layout table,
# the widget tests run here too.
ctest_options=(--label-exclude web)
run_suite sanitizer "${sanitizer_build[@]}"

echo "== fuzzing"
if "$root/scripts/fuzz.sh" "$root/build/fuzz"; then
  verdict fuzzing passed
else
  verdict fuzzing failed
fi

echo
echo "== summary"
printf '  %s\n' "${summary[@]}"
if ((failed)); then
  echo "== some stages failed"
  exit 1
fi
echo "== all tests passed in both builds, and fuzzing found no fault"
