# Sourced by the benchmark scripts (the whole-process ones run tarnwick-cli on the fully
# populated 999 x 999 map), with `root` set to the repository.
#
#   bench_build TARGET...
# builds the targets in a Release build without the editor and the tests in build/bench (one
# such build at a time: a second run waits for the first one's build), at most JOBS (default 6)
# compilers at once. Sets `build`.
bench_build() {
  build="$root/build/bench"
  mkdir -p "$root/build"
  exec 9>"$build.lock"
  flock 9
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_BUILD_UI=OFF \
    -DTARNWICK_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j "${JOBS:-6}" --target "$@" >/dev/null
  exec 9>&-
}

#   full_map_workspace [--sides]
# builds tarnwick-cli and tarnwick_full_map that way and writes the demo workspace with full.map
# (and, with --sides, its two edited sides) into a fresh temporary folder, removed when the
# script ends. Sets `build`, `cli` and `work`.
full_map_workspace() {
  bench_build tarnwick-cli tarnwick_full_map
  cli="$build/tarnwick-cli"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  "$build/tarnwick_full_map" "$work" "$@"
}
