#!/usr/bin/env bash
# Builds the editor, writes the demo workspace and starts the editor in it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTARNWICK_BUILD_TESTS=OFF -DTARNWICK_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tarnwick tarnwick-cli

workspace="$root/demo"
if [ ! -f "$workspace/demo.map" ]; then
  "$build/tarnwick-cli" demo "$workspace"
fi
cd "$workspace"
exec "$build/tarnwick"
