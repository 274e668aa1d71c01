# Sourced by the whole-process benchmarks, with `root` set to the repository: builds the targets
# named, in a Release build without the editor and the tests in build/bench (one such build at a
# time: a second run waits for the first one's build), at most JOBS (default 6) compilers at
# once, and sets `build` to its folder.
#   release_build TARGET...
release_build() {
  build="$root/build/bench"
  mkdir -p "$root/build"
  exec 9>"$build.lock"
  flock 9
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_BUILD_UI=OFF \
    -DTARNWICK_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j "${JOBS:-6}" --target "$@" >/dev/null
  exec 9>&-
}
