#!/usr/bin/env bash
# diff and merge of fully populated 999 x 999 maps as whole processes, beside the whole processes
# that read the same maps (`info`, once a map): the goals are diff within 1.5 x the time to read
# both maps and merge within 2 x the time to read three. The maps are full.map and its two
# edited sides (bench/full_map_sides.h), whose changes are strewn over every column: the diff
# prints some 72,000 lines and the merge meets some 6,000 conflicts. Release build; the commands
# take turns, RUNS times (default 7), and the medians are shown in milliseconds, with the load
# average before and after.
#   bench/compare_speed.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-7}"
# shellcheck source=bench/full_map_commands.sh
source "$root/bench/full_map_commands.sh"
full_map_workspace --sides
cd "$work"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
declare -A times
# Where NAME's last run left its output.
output_of() { echo "$work/out-$(echo "$1" | tr -c 'a-z0-9\n' '_').txt"; }
# One run of a command that must end with exit code CODE; its time is added to those of NAME,
# and its output kept.
run_once() {
  local name="$1" code="$2"; shift 2
  local start="$EPOCHREALTIME" status=0 out
  out="$(output_of "$name")"
  "$@" >"$out" 2>"$work/err.txt" || status=$?
  local end="$EPOCHREALTIME"
  if [ "$status" -ne "$code" ]; then
    echo "$name: exit $status, expected $code" >&2
    cat "$work/err.txt" >&2
    exit 1
  fi
  times["$name"]+="$(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.1f", (e - s) * 1000}') "
}
median_of() { printf '%s\n' ${times["$1"]} | median; }
report() { printf '%-14s %8.1f ms  (median of %d: %s)\n' "$1" "$(median_of "$1")" "$runs" "${times["$1"]}"; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for _ in $(seq "$runs"); do
  run_once "read base" 0 "$cli" info full.map
  run_once "read ours" 0 "$cli" info full-ours.map
  run_once "read theirs" 0 "$cli" info full-theirs.map
  run_once "diff same" 0 "$cli" diff full.map full.map
  run_once "diff" 1 "$cli" diff full.map full-ours.map
  run_once "diff --json" 1 "$cli" diff full.map full-ours.map --json
  run_once "merge" 1 "$cli" merge full.map full-ours.map full-theirs.map -o merged.map
done
for name in "read base" "read ours" "read theirs" "diff same" "diff" "diff --json" "merge"; do report "$name"; done
two="$(awk -v a="$(median_of "read base")" -v b="$(median_of "read ours")" 'BEGIN {print a + b}')"
three="$(awk -v t="$two" -v c="$(median_of "read theirs")" 'BEGIN {print t + c}')"
for name in "diff same" "diff" "diff --json"; do
  awk -v n="$name" -v d="$(median_of "$name")" -v r="$two" 'BEGIN {printf "%-14s %.2f x the two reads (goal 1.5)\n", n, d / r}'
done
awk -v d="$(median_of merge)" -v r="$three" 'BEGIN {printf "%-14s %.2f x the three reads (goal 2)\n", "merge", d / r}'
tail -n 1 "$(output_of diff)"
tail -n 1 "$(output_of merge)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
