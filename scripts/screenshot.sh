#!/usr/bin/env bash
# Builds the editor, writes the demo workspace and photographs the editor with "demo.map" open
# at zoom 100:100 into docs/editor.png, under a virtual X server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

build="$root/build/ui"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_BUILD_BENCH=OFF >/dev/null
nice cmake --build "$build" --target tarnwick tarnwick-cli ui_tests -j2

workspace="$(mktemp -d)"
trap 'rm -rf "$workspace"' EXIT
"$build/tarnwick-cli" demo "$workspace"

mkdir -p "$root/docs"
shot="$workspace/editor.png"
painting="$workspace/painting.png"
TARNWICK_SCREENSHOT_WORKSPACE="$workspace" TARNWICK_SCREENSHOT_OUT="$shot" \
TARNWICK_SCREENSHOT_PAINT_OUT="$painting" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/ui_tests" --gtest_filter='Screenshot.*'

# Small and without metadata.
convert "$shot" -strip -define png:compression-level=9 "$root/docs/editor.png"
convert "$painting" -strip -define png:compression-level=9 "$root/docs/painting.png"
echo "Wrote $root/docs/editor.png and $root/docs/painting.png"
