#!/usr/bin/env bash
# Launch to visible window: the program on a copy of the example station
# ("Plan stacji" shown maximised) against a bare Qt 6 window with a menu bar
# shown maximised, in interleaved pairs on one virtual display with a window
# manager, so that the ratio holds while the machine's speed drifts. Both are
# timed from outside by bench/window_watch, the same way; the processor
# time each had used by then is printed besides.
# Needs a Release build with the targets obwodnik, bare_window and window_watch:
#   cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
#   cmake --build build/release --target obwodnik bare_window window_watch
#   bench/startup_ratio.sh build/release [pairs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build/release}")
pairs=${2:-9}

if [ -z "${OBW_WM_DISPLAY:-}" ]; then
  exec "$here/with_wm.sh" "$here/$(basename "$0")" "$build" "$pairs"
fi
program=$build/obwodnik
bare=$build/bench/bare_window
watch=$build/bench/window_watch
for f in "$program" "$bare" "$watch"; do
  [ -x "$f" ] || { echo "missing $f: build it first" >&2; exit 2; }
done

run_program() { "$watch" "Plan stacji" "$program"; }
run_bare() { "$watch" "Bare window" "$bare"; }

# One unrecorded start of each fills the file cache.
run_program >/dev/null || true
run_bare >/dev/null || true

# Each run gives "elapsed_ms cpu_ms".
elapsed=()
cpu=()
printf '%4s %12s %12s %7s %10s %10s %7s\n' pair program_ms bare_ms ratio prog_cpu bare_cpu ratio
for i in $(seq "$pairs"); do
  # Alternate which goes first, so neither always starts on a warmer machine.
  # A pair where a window did not show (the window manager now and then leaves
  # one unmanaged) is started again.
  until if [ $((i % 2)) -eq 1 ]; then
    p=$(run_program) && b=$(run_bare)
  else
    b=$(run_bare) && p=$(run_program)
  fi; do echo "a window did not show: that pair again" >&2; done
  echo "$i $p $b" | awk '{ printf "%4d %12.1f %12.1f %7.3f %10.1f %10.1f %7.3f\n", $1, $2, $4, $2 / $4, $3, $5, $3 / $5 }'
  elapsed+=("$(echo "$p $b" | awk '{ print $1, $3 }')")
  cpu+=("$(echo "$p $b" | awk '{ print $2, $4 }')")
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
summary() { # label, then "program bare" pairs
  local label=$1
  shift
  local p b r
  p=$(printf '%s\n' "$@" | cut -d' ' -f1 | median)
  b=$(printf '%s\n' "$@" | cut -d' ' -f2 | median)
  r=$(printf '%s\n' "$@" | awk '{ print $1 / $2 }' | median)
  awk -v l="$label" -v p="$p" -v b="$b" -v r="$r" 'BEGIN {
    printf "%s medians: program %.1f ms, bare window %.1f ms, ratio of medians %.3f, median of pair ratios %.3f\n", l, p, b, p / b, r }'
}
summary "launch to visible" "${elapsed[@]}"
summary "processor time   " "${cpu[@]}"
