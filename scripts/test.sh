#!/usr/bin/env bash
# Builds everything with warnings as errors and AddressSanitizer + UndefinedBehaviorSanitizer
# (leak checks included) and runs every test; then runs the threaded repaint tests under
# ThreadSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
jobs="$(nproc)"

build="$root/build/sanitize"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON -DTARNWICK_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

# The repaint draws on two threads: its tests again, under ThreadSanitizer.
tsan="$root/build/tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_TSAN=ON -DTARNWICK_WERROR=ON \
      -DTARNWICK_BUILD_UI=OFF -DTARNWICK_BUILD_BENCH=OFF >/dev/null
cmake --build "$tsan" -j "$jobs" --target core_tests
TSAN_OPTIONS="halt_on_error=1" "$tsan/core_tests" --gtest_filter='ThreadedRepaintTest.*'
