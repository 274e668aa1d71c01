#!/usr/bin/env bash
# Start-up of the editor as a whole process, from its start to the first paint of a map named on
# its command line: demo.map and a fully populated 999 x 999 map, offscreen, with settings and
# recovery in a temporary folder. Each start runs RUNS times (default 5) after one unmeasured
# start that warms the disk cache and leaves settings behind; the medians are shown per phase, in
# milliseconds from the process start, with each phase's own share beside them.
#   bench/startup.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
build="$root/build/startup"
# One build of this folder at a time; a second run waits for the first one's build.
mkdir -p "$root/build"
exec 9>"$build.lock"
flock 9
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target tarnwick tarnwick_full_map >/dev/null
exec 9>&-

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/workspace" "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
"$build/tarnwick_full_map" "$work/workspace" >/dev/null
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen TARNWICK_STARTUP_TRACE=1

# One start: lines "PHASE MILLISECONDS" from the process start, the last one "exit".
start_once() {
  local map="$1" started ended
  started=$(date +%s%N)
  "$build/tarnwick" "$map" 2>"$work/trace.txt" >"$work/out.txt"
  ended=$(date +%s%N)
  if ! grep -q '^tarnwick-startup first-paint ' "$work/trace.txt"; then
    echo "startup.sh: $map: no first paint" >&2
    cat "$work/trace.txt" >&2
    return 1
  fi
  awk -v t0="$started" -v t1="$ended" '$1 == "tarnwick-startup" {printf "%s %.1f\n", $2, ($3 - t0) / 1e6}
    END {printf "exit %.1f\n", (t1 - t0) / 1e6}' "$work/trace.txt"
}

measure() {
  local map="$1"
  start_once "$work/workspace/$map" >/dev/null
  : >"$work/all.txt"
  for run in $(seq "$runs"); do start_once "$work/workspace/$map" | sed "s/^/$run /" >>"$work/all.txt"; done
  echo "$map (median of $runs; ms from process start, then the phase's own time)"
  # Phases in the order of the first run; the median of each over the runs.
  awk '
    { key = $2; if (!(key in seen)) { seen[key] = 1; order[++n] = key } values[key] = values[key] " " $3 }
    END {
      previous = 0
      for (i = 1; i <= n; ++i) {
        count = split(values[order[i]], v, " ")
        for (a = 1; a <= count; ++a) for (b = a + 1; b <= count; ++b) if (v[b] + 0 < v[a] + 0) { t = v[a]; v[a] = v[b]; v[b] = t }
        median = v[int((count + 1) / 2)]
        printf "  %-18s %7.1f  %+7.1f\n", order[i], median, median - previous
        previous = median
      }
    }' "$work/all.txt"
}

uptime
measure demo.map
measure full.map
uptime
