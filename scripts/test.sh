#!/usr/bin/env bash
# The project's test command, in five phases, each announced and timed, then a summary line:
#   build            everything, warnings as errors, AddressSanitizer + UBSan (leak checks included);
#                    as a unity build, which compiles in half the time (scripts/run.sh builds each
#                    file on its own)
#   tests            every test, under ctest
#   package          the Debian package, checked by lintian where it is installed
#   ThreadSanitizer  the code that runs on several threads (repaint, PNG bands), again under TSan
#   fuzz smoke       every fuzz target for FUZZ_SECONDS seconds (default 20), one a core
# It stops at the first phase that fails and says which.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The clipboard between two editors is tested under an X server of its own.
bash "$root/scripts/setup.sh" --tests
jobs="$(nproc)"
fuzz_seconds="${FUZZ_SECONDS:-20}"

# Both sanitizer builds: the libraries at -Og (twice as quick under the tests), and line tables
# instead of full debug information: they are all a sanitizer's report needs, and they save a
# tenth of the compile time.
quick_debug=(-DTARNWICK_QUICK_DEBUG_LIBRARIES=ON "-DCMAKE_CXX_FLAGS_DEBUG=-g1")

build="$root/build/sanitize"
tsan="$root/build/tsan"

build_all() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON -DTARNWICK_WERROR=ON \
        -DCMAKE_UNITY_BUILD=ON "${quick_debug[@]}" >/dev/null
  cmake --build "$build" -j "$jobs"
}

run_tests() {
  (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
}

thread_sanitizer() {
  cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_TSAN=ON -DTARNWICK_WERROR=ON \
        -DTARNWICK_BUILD_UI=OFF -DTARNWICK_BUILD_BENCH=OFF -DCMAKE_UNITY_BUILD=ON "${quick_debug[@]}" >/dev/null
  cmake --build "$tsan" -j "$jobs" --target threaded_tests
  # The PNG tests whose bands are handed between threads: in order, and when the writing stops;
  # a PNG deflated while its picture is drawn; the overview drawn on another thread beside the
  # editor's own drawing; tiles of other zooms drawn while the editor is idle; history steps
  # packed beside the edits that follow.
  TSAN_OPTIONS="halt_on_error=1" "$tsan/threaded_tests" \
    --gtest_filter='ThreadedRepaintTest.*:PngWriterTest.BandsDeflatedApart*:PngWriterTest.AFailingSink*:PngWriterTest.ColoursGatheredBandByBand*:PngWriterTest.DrawnPng*:OverviewTest.APng*:OverviewPictureTest.AWholeDrawingOnAnotherThread*:TileWarmerTest.*:EditHistory*:EditStep*'
}

# The Debian package, made from the sanitizer build (the install rules and files of a Release
# build, its programs stripped alike), then checked by lintian where it is installed: an error or
# a warning fails. It takes seconds, where a Release build for it would take minutes.
package() {
  rm -rf "$build/package"
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build/package"
  if ! command -v lintian >/dev/null; then
    echo "test.sh: lintian is not installed: the package is made but not checked (apt-get install lintian)"
    return 0
  fi
  lintian --fail-on error,warning "$build/package/"*.deb
}

# Each target for the full time on a core of its own, as many at once as there are cores.
# fuzz.sh builds under a lock, so runs may start together; the targets are the lines
# tarnwick_fuzz_target(NAME SOURCE) of fuzz/CMakeLists.txt.
fuzz_smoke() {
  local targets=() running=() failed=0 target pid
  mapfile -t targets < <(sed -n 's/^tarnwick_fuzz_target(\([A-Za-z0-9_]*\) .*/\1/p' "$root/fuzz/CMakeLists.txt")
  if [ "${#targets[@]}" -eq 0 ]; then
    echo "test.sh: no tarnwick_fuzz_target line in fuzz/CMakeLists.txt" >&2
    return 1
  fi
  for target in "${targets[@]}"; do
    bash "$root/scripts/fuzz.sh" "$target" "$fuzz_seconds" &
    running+=("$!")
    if [ "${#running[@]}" -ge "$jobs" ]; then
      wait "${running[0]}" || failed=1
      running=("${running[@]:1}")
    fi
  done
  for pid in "${running[@]}"; do wait "$pid" || failed=1; done
  return "$failed"
}

# CPU seconds of the finished commands this script ran: beside a phase's wall time it shows how
# much of that time was spent waiting on a busy machine.
ticks_per_second="$(getconf CLK_TCK)"
children_cpu() {
  local stat
  read -r -a stat < "/proc/$$/stat"
  echo $(( (stat[15] + stat[16]) / ticks_per_second ))
}

started=$SECONDS
summary=""
current=""
begun=$SECONDS
begun_cpu=0
# A failing command ends the script (set -e); this says in which phase.
report_failure() {
  local status=$?
  if [ "$status" -ne 0 ] && [ -n "$current" ]; then
    echo "<== test.sh: $current FAILED after $((SECONDS - begun)) s (CPU $(( $(children_cpu) - begun_cpu )) s)"
    echo "test.sh: FAILED in $current after $((SECONDS - started)) s (${summary:-no phase passed})"
  fi
}
trap report_failure EXIT

phase() {
  current="$1"
  begun=$SECONDS
  begun_cpu=$(children_cpu)
  echo "==> test.sh: $current"
  "$2"
  echo "<== test.sh: $current passed in $((SECONDS - begun)) s (CPU $(( $(children_cpu) - begun_cpu )) s)"
  summary="${summary:+$summary, }$current $((SECONDS - begun)) s"
  current=""
}

phase build build_all
phase tests run_tests
phase package package
phase ThreadSanitizer thread_sanitizer
phase "fuzz smoke" fuzz_smoke
echo "test.sh: all passed in $((SECONDS - started)) s ($summary; CPU $(children_cpu) s)"
