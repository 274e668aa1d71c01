#!/usr/bin/env bash
# Peak memory and time of whole `tarnwick-cli` commands on a fully populated 999 x 999 map:
# the overview export (BMP and PNG, and the PNG's time as a multiple of the BMP's) and `info`.
# Release build; the commands take turns, RUNS times (default 5), and the medians are shown
# with the load average before and after.
#   bench/export_memory.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
# shellcheck source=bench/full_map_commands.sh
source "$root/bench/full_map_commands.sh"
full_map_workspace

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
declare -A kib secs
# One run of a command, its peak memory and time added to those of its name.
run_once() {
  local name="$1"; shift
  /usr/bin/time -f "%M %e" -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1
  local k s
  read -r k s < "$work/time.txt"
  kib["$name"]+="$k "; secs["$name"]+="$s "
}
report() {
  local name="$1" k s
  k=$(printf '%s\n' ${kib["$name"]} | median)
  s=$(printf '%s\n' ${secs["$name"]} | median)
  printf '%-12s peak %6.1f MiB  time %5.2f s  (median of %d; peaks %sKiB)\n' \
    "$name" "$(awk -v k="$k" 'BEGIN {print k / 1024}')" "$s" "$runs" "${kib["$name"]}"
}
median_of() { printf '%s\n' ${secs["$1"]} | median; }

cd "$work"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
# The commands take turns, so that a change in the machine's load falls on all of them alike.
for _ in $(seq "$runs"); do
  run_once "export BMP" "$build/tarnwick-cli" export full.map --libs "$work" -o "$work/map.bmp"
  run_once "export PNG" "$build/tarnwick-cli" export full.map --libs "$work" -o "$work/map.png"
  run_once "info" "$build/tarnwick-cli" info full.map
done
report "export BMP"
report "export PNG"
awk -v png="$(median_of "export PNG")" -v bmp="$(median_of "export BMP")" \
  'BEGIN {printf "PNG / BMP    time %.2f\n", (bmp > 0 ? png / bmp : 0)}'
report "info"
ls -l "$work/map.bmp" "$work/map.png" | awk '{print $5, $9}'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
