#!/usr/bin/env bash
# Peak memory (whole-process RSS) and time of `tarnwick-cli sets` and of `apply` with a `sets`
# line (and of `apply` on a script of SIZE MB of one-line choices), on hostile files of SIZE MB
# made here: set files of one-number lines (in one set, and in
# sets of a million entries), of headers only and of writer-made lines, and JSON files of empty
# sets, of entries, and of empty sets with a bad value at the very end. The goal printed is 4 x
# the input + 50 MiB. One set of more than 2000000 entries is refused by `apply` (a set is
# unpacked whole when it is chosen), so the one-set file shows that refusal. Then commands that
# cannot fit a small address-space limit show how they end (exit 1 and a message, no abort); a JSON
# key or number of SIZE MB is refused as JSON of another form (exit 2) before it is held.
#   bench/sets_memory.sh [SIZE_MB] [CLI]
# SIZE_MB defaults to 100; CLI is a tarnwick-cli to measure instead of the Release build made
# here (for figures of an older build). Every run is capped at LIMIT_MB of address space
# (default 8192) so that a build that needs far more fails instead of starving the machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
size_mb="${1:-100}"
cli="${2:-}"
if [ -n "$cli" ]; then cli="$(realpath "$cli")"; fi
limit_mb="${LIMIT_MB:-8192}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ -z "$cli" ]; then
  build="$root/build/bench"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARNWICK_BUILD_UI=OFF \
    -DTARNWICK_BUILD_TESTS=OFF >"$work/cmake.log"
  cmake --build "$build" --target tarnwick-cli >>"$work/cmake.log"
  cli="$build/tarnwick-cli"
fi

bytes=$((size_mb * 1000000))
cd "$work"

# Set files.
# (yes is read through a process substitution: it ends by a broken pipe, which pipefail would
# take for a failure.)
{ printf '[0]\r\n'; head -c "$bytes" < <(yes 1); } >numbers.set
{ printf '[0]\r\n'; head -n 999999 < <(yes 1); } >million.block
: >numbers-in-sets.set
while [ "$(stat -c %s numbers-in-sets.set)" -lt "$bytes" ]; do cat million.block >>numbers-in-sets.set; done
truncate -s "$bytes" numbers-in-sets.set
head -c "$bytes" < <(yes '[') >headers.set
block="[0]"$'\r'
for _ in 1 2 3 4 5 6 7 8; do block+=$'\n''0 0 -1 65540 0 0 0 f 0 0 0 '$'\r'; done
head -c "$bytes" < <(yes "$block") >writer.set

# JSON files.
sets=$((bytes / 3))
{ printf '{"sets":['; head -n "$sets" < <(yes '[],') | tr -d '\n'; printf '[]]}'; } >empty.json
{ printf '{"sets":['; head -n "$sets" < <(yes '[],') | tr -d '\n'; printf '7]}'; } >late-bad.json
entry='{"Dx":1,"Dy":-2,"TileIndex":-1,"ObjectRef":65540,"Frames":0,"Ticks":0,"Alpha":false,"LightValue":0,"DoorValue":0,"DoorOffsetValue":0,"Marks":0}'
{ printf '{"sets":[['; head -n $((bytes / (${#entry} + 1))) < <(yes "$entry,") | tr -d '\n'; printf '%s]]}' "$entry"; } >entries.json

{ printf '{"'; head -c "$bytes" < <(yes k) | tr -d '\n'; printf '": 1}'; } >long-key.json
{ printf '{"sets":[[{"Dx":'; head -c "$bytes" < <(yes 7) | tr -d '\n'; printf '}]]}'; } >long-number.json
# A script of palette choices, one a line: read a line at a time, it needs the room of one line.
head -c "$bytes" < <(yes 'tile 1') >choices.txt

for name in numbers numbers-in-sets headers writer; do printf 'sets %s.set\nset 0\n' "$name" >"apply-$name.txt"; done

mib() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
# measure NAME INPUT COMMAND...: one run, its standard output counted through a pipe.
measure() {
  local name="$1" input="$2"; shift 2
  local code=0
  (ulimit -v $((limit_mb * 1024)); /usr/bin/time -f "%M %e" -o time.txt "$@" 2>err.txt | wc -c >out-bytes.txt) || true
  # time says "Command exited with non-zero status N" or "Command terminated by signal N".
  code="$(sed -n -e 's/.*non-zero status \([0-9]*\).*/\1/p' -e 's/.*terminated by signal \([0-9]*\).*/signal \1/p' time.txt)"
  local kib secs
  read -r kib secs < <(grep -E '^[0-9]+ [0-9.]+$' time.txt)
  local in_bytes goal
  in_bytes=$(stat -c %s "$input")
  goal=$(awk -v b="$in_bytes" 'BEGIN {printf "%.1f", 4 * b / 1048576 + 50}')
  printf '%-26s input %7.1f MiB  peak %8s MiB  goal %7s MiB  time %6.2f s  exit %s  %s\n' \
    "$name" "$(awk -v b="$in_bytes" 'BEGIN {print b / 1048576}')" "$(mib "$kib")" "$goal" "$secs" \
    "${code:-0}" "$(head -c 120 err.txt | tr '\n' ' ')"
}

echo "tarnwick-cli: $cli; inputs of $size_mb MB; address space capped at $limit_mb MiB"
measure "sets --json numbers" numbers.set "$cli" sets numbers.set --json
measure "sets --json headers" headers.set "$cli" sets headers.set --json
measure "sets --json writer" writer.set "$cli" sets writer.set --json
measure "from-json empty sets" empty.json "$cli" sets --from-json empty.json -o out.set
measure "from-json bad at the end" late-bad.json "$cli" sets --from-json late-bad.json -o out.set
measure "from-json entries" entries.json "$cli" sets --from-json entries.json -o out.set
measure "apply sets numbers" numbers.set "$cli" apply --new 10x10 apply-numbers.txt -o out.map
measure "apply sets numbers in sets" numbers-in-sets.set "$cli" apply --new 10x10 apply-numbers-in-sets.txt -o out.map
measure "apply sets headers" headers.set "$cli" apply --new 10x10 apply-headers.txt -o out.map
measure "apply sets writer" writer.set "$cli" apply --new 10x10 apply-writer.txt -o out.map
measure "apply script of choices" choices.txt "$cli" apply --new 10x10 choices.txt -o out.map

# Half the input and a little: the sets of the file of one-number lines need about the input.
limit_mb=$((size_mb / 2 + 16))
echo "Under an address-space limit of $limit_mb MiB (a set file that cannot fit must fail cleanly):"
measure "apply sets numbers in sets" numbers-in-sets.set "$cli" apply --new 10x10 apply-numbers-in-sets.txt -o out.map
measure "sets --json numbers" numbers.set "$cli" sets numbers.set --json
measure "from-json one long key" long-key.json "$cli" sets --from-json long-key.json -o out.set
measure "from-json one long number" long-number.json "$cli" sets --from-json long-number.json -o out.set
