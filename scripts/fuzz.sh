#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) and runs one or all of them for SECONDS each:
#   scripts/fuzz.sh [TARGET|all] [SECONDS]        (defaults: all, 60)
# Each run starts from seeds that the project's own writers make afresh and keeps what it learns
# in build/fuzz/corpus/TARGET. A crash, leak, hang or running out of memory leaves its input in
# build/fuzz/artifacts/TARGET/ and makes the script fail. FUZZ_FLAGS adds libFuzzer flags.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
target="${1:-all}"
seconds="${2:-60}"
build="$root/build/fuzz"

clang_cxx="$(command -v clang++-14 || command -v clang++ || true)"
if [ -z "$clang_cxx" ]; then
  echo "fuzz.sh: clang++ is needed (scripts/setup.sh installs it)" >&2
  exit 2
fi
# Several runs may start at once: one of them builds while the others wait for it.
mkdir -p "$root/build"
exec 9>"$build.lock"
flock 9
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$clang_cxx" \
  -DTARNWICK_FUZZ=ON -DTARNWICK_BUILD_UI=OFF -DTARNWICK_BUILD_TESTS=OFF -DTARNWICK_BUILD_BENCH=OFF \
  -DCMAKE_UNITY_BUILD=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
exec 9>&-

mapfile -t known < "$build/fuzz_targets.txt"
if [ "$target" = "all" ]; then
  targets=("${known[@]}")
else
  if ! printf '%s\n' "${known[@]}" | grep -qx -- "$target"; then
    echo "fuzz.sh: no target '$target'; there are: ${known[*]}" >&2
    exit 2
  fi
  targets=("$target")
fi

# Seeds of this run only, so that runs of several targets at once do not trip over each other.
seeds="$build/seeds/$$"
trap 'rm -rf "$seeds"' EXIT
"$build/fuzz/fuzz_seeds" "$seeds"

failed=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  artifacts="$build/artifacts/$t"
  log="$build/logs/$t.log"
  mkdir -p "$corpus" "$artifacts" "$seeds/$t" "$(dirname "$log")"
  started=$(date +%s)
  status=0
  # shellcheck disable=SC2086  # FUZZ_FLAGS is a list of flags
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" ${FUZZ_FLAGS:-} "$corpus" "$seeds/$t" >"$log" 2>&1 || status=$?
  elapsed=$(( $(date +%s) - started ))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz $t: ${runs:-?} inputs, ${rate:-?}/s, ${elapsed} s, no crash"
  else
    failed=1
    echo "fuzz $t: FAILED after ${elapsed} s (exit $status); input kept in $artifacts; log $log" >&2
    grep -E "^==[0-9]+==ERROR|^SUMMARY|runtime error|deadly signal|Test unit written" "$log" | head -8 >&2 || true
  fi
done
exit "$failed"
