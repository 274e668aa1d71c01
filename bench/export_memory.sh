#!/usr/bin/env bash
# Peak memory and time of whole `tarnwick-cli` commands on a fully populated 999 x 999 map:
# the overview export (BMP and PNG, and the PNG's time as a multiple of the BMP's) and `info`.
# Release build; each command runs RUNS times (default 5) and the median is shown.
#   bench/export_memory.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
build="$root/build/bench"
# One build of this folder at a time; a second run waits for the first one's build.
mkdir -p "$root/build"
exec 9>"$build.lock"
flock 9
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_BUILD_UI=OFF \
  -DTARNWICK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target tarnwick-cli tarnwick_full_map >/dev/null
exec 9>&-

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/tarnwick_full_map" "$work"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
measure() {
  local name="$1"; shift
  local kib=() secs=()
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%M %e" -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1
    read -r k s < "$work/time.txt"
    kib+=("$k"); secs+=("$s")
  done
  local k s
  k=$(printf '%s\n' "${kib[@]}" | median)
  s=$(printf '%s\n' "${secs[@]}" | median)
  printf '%-12s peak %6.1f MiB  time %5.2f s  (median of %d; peaks %s KiB)\n' \
    "$name" "$(awk -v k="$k" 'BEGIN {print k / 1024}')" "$s" "$runs" "${kib[*]}"
  median_secs["$name"]="$s"
}
declare -A median_secs
cd "$work"
measure "export BMP" "$build/tarnwick-cli" export full.map --libs "$work" -o "$work/map.bmp"
measure "export PNG" "$build/tarnwick-cli" export full.map --libs "$work" -o "$work/map.png"
awk -v png="${median_secs[export PNG]}" -v bmp="${median_secs[export BMP]}" \
  'BEGIN {printf "PNG / BMP    time %.2f\n", bmp > 0 ? png / bmp : 0}'
measure "info" "$build/tarnwick-cli" info full.map
ls -l "$work/map.bmp" "$work/map.png" | awk '{print $5, $9}'
