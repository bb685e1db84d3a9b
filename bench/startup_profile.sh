#!/usr/bin/env bash
# Where start-up goes: callgrind over the program's start up to the first
# paint of its main window (bench/first_paint), and over the bare window's,
# on the display of bench/with_wm.sh. Prints both instruction totals and
# their ratio, and keeps the profiles for callgrind_annotate.
# Needs a Release build with the target first_paint:
#   cmake --build build/release --target first_paint
#   bench/startup_profile.sh build/release [output folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build/release}")
out=$(realpath -m "${2:-$build/startup-profile}")
mkdir -p "$out"
harness=$build/bench/first_paint
[ -x "$harness" ] || { echo "missing $harness: build it first" >&2; exit 2; }

profile() { # name, harness arguments
  local name=$1
  shift
  "$here/with_wm.sh" valgrind --tool=callgrind --callgrind-out-file="$out/$name.callgrind" "$harness" "$@" 2>/dev/null
  callgrind_annotate "$out/$name.callgrind" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}
ours=$(profile program)
theirs=$(profile bare bare)
awk -v p="$ours" -v b="$theirs" 'BEGIN {
  printf "instructions to the first paint: program %d, bare window %d, ratio %.3f\n", p, b, p / b }'
echo "profiles: $out/program.callgrind, $out/bare.callgrind"
echo "  callgrind_annotate --inclusive=yes $out/program.callgrind | head -60"
