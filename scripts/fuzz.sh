#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Ondaro developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the fuzz harnesses in fuzz/ with clang, replays the inputs kept in
# fuzz/regressions/ (each once found a fault that is fixed now), then fuzzes
# each harness for ONDARO_FUZZ_SECONDS seconds (default 20). A crash, a
# sanitizer report or a broken property fails the script and leaves the input
# that caused it in the build folder's artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/fuzz}
seconds=${ONDARO_FUZZ_SECONDS:-20}
harnesses=(raster canvas conversion)

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"

mkdir -p "$build/artifacts"
# fuzz_one NAME: replays the harness's kept cases, then fuzzes it; what it
# says goes to NAME.summary.
fuzz_one() {
  local name=$1 bin=$build/fuzz_$1 kept=$root/fuzz/regressions/$1 runs
  local -a cases
  mapfile -t cases < <(find "$kept" -type f 2>/dev/null | sort)
  if ((${#cases[@]} > 0)); then
    "$bin" "${cases[@]}" >"$build/$name-replay.log" 2>&1 || {
      cat "$build/$name-replay.log"
      echo "FAIL: fuzz_$name fails on a kept case again"
      return 1
    }
    echo "fuzz_$name: the ${#cases[@]} kept cases pass"
  fi
  # A fresh corpus each time, seeded with the kept cases.
  rm -rf "$build/corpus/$name"
  mkdir -p "$build/corpus/$name"
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "$build/corpus/$name" ${cases:+"$kept"} \
    >"$build/$name.log" 2>&1 || {
    tail -n 40 "$build/$name.log"
    echo "FAIL: fuzz_$name found a fault; the input is in $build/artifacts/"
    return 1
  }
  runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$build/$name.log")
  echo "fuzz_$name: ${runs:-? runs}, no fault"
}

# Each harness is one process: as many run at once as there are cores, each
# for its whole time.
declare -A pids=()
for name in "${harnesses[@]}"; do
  while (($(jobs -rp | wc -l) >= $(nproc))); do wait -n || true; done
  fuzz_one "$name" >"$build/$name.summary" 2>&1 &
  pids[$name]=$!
done
failed=0
for name in "${harnesses[@]}"; do
  if wait "${pids[$name]}"; then
    cat "$build/$name.summary"
  else
    failed=1
    cat "$build/$name.summary" >&2
  fi
done
exit $failed
