#!/usr/bin/env bash
# The project's PNG writer against libpng's row interface on the full 999 x 999 map's overview
# (bench/png_writers_bench.cpp), pinned to two cores: the medians of RUNS repetitions (default 9),
# each libpng figure as a multiple of the project's, and the load seen before and after.
# CORES (default 0,1) picks the cores; the temporary files of the export go to TMPDIR.
#   bench/png_writers.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-9}"
cores="${CORES:-0,1}"
# shellcheck source=bench/full_map_commands.sh
source "$root/bench/full_map_commands.sh"
bench_build tarnwick_bench

# How busy the chosen cores were over five seconds, in per cent of their time.
cores_busy() {
  local pattern
  pattern="^cpu($(echo "$cores" | tr ',' '|')) "
  grep -E "$pattern" /proc/stat > "$out.before"
  sleep 5
  grep -E "$pattern" /proc/stat | paste "$out.before" - | awk '{
    busy = ($13 + $14 + $15 + $18 + $19) - ($2 + $3 + $4 + $7 + $8)
    idle = ($16 + $17) - ($5 + $6)
    printf "%s %.0f%%  ", $1, 100 * busy / (busy + idle)
  } END { print "" }'
}

out="$(mktemp)"
trap 'rm -f "$out" "$out.before"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); busy before: $(cores_busy)"
taskset -c "$cores" "$build/tarnwick_bench" --benchmark_filter='^BM_PngWriter' \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true > "$out" 2>/dev/null
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg); busy after: $(cores_busy)"
# Medians, and each libpng line beside the project's of the same case.
awk '/_median / {
  name = $1; sub(/\/min_time.*/, "", name)
  bytes = ""; for (i = 2; i <= NF; ++i) if ($i ~ /^fileBytes=/) bytes = substr($i, 11)
  ms = $2 * ($3 == "s" ? 1000 : $3 == "us" ? 0.001 : 1)
  case_ = name; sub(/\/writer:[0-9]/, "", case_); sub(/\/level:[0-9]/, "", case_)
  if (name ~ /writer:0/) project[case_] = ms
  ratio = (name ~ /writer:1/ && project[case_] > 0) ? sprintf("x %.2f of the project'"'"'s", ms / project[case_]) : ""
  printf "%-52s %8.1f ms  %8s bytes  %s\n", name, ms, bytes, ratio
}' "$out"
