#!/usr/bin/env bash
# Builds the editor and photographs it in a fresh demo workspace under a virtual X server:
#   scripts/screenshot.sh [SCENE...]     (all scenes when none is named)
# Each scene's picture goes to docs/SCENE.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh" --gui

build="$root/build/ui"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_BUILD_BENCH=OFF \
      -DTARNWICK_BUILD_TESTS=OFF >/dev/null
nice cmake --build "$build" --target tarnwick-cli tarnwick-screenshots

scenes=("$@")
[ "${#scenes[@]}" -gt 0 ] || scenes=(editor painting objects object-editor segments history overview)

workspace="$(mktemp -d)"
trap 'rm -rf "$workspace"' EXIT
"$build/tarnwick-cli" demo "$workspace" >/dev/null
# A 5 x 5 segment plan of the demo map, for the segments scene.
"$build/tarnwick-cli" plan new "$workspace/demo.mp" --ident D --cols 5 --rows 5 >/dev/null
"$build/tarnwick-cli" plan split "$workspace/demo.map" "$workspace/demo.mp" >/dev/null

mkdir -p "$root/docs"
for scene in "${scenes[@]}"; do
  # Nothing remembered from the user's own runs: every scene starts as a first run.
  (cd "$workspace" && XDG_CONFIG_HOME="$workspace/config" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
      "$build/tarnwick-screenshots" "$scene" "$workspace/$scene.png")
  # Small and without metadata.
  convert "$workspace/$scene.png" -strip -define png:compression-level=9 "$root/docs/$scene.png"
  echo "Wrote docs/$scene.png"
done
