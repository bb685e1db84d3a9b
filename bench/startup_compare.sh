#!/usr/bin/env bash
# Several builds of the program against the bare window in the same runs:
# each round starts every build once, each paired with a start of the bare
# window just before or after it (alternating), the builds in a rotating
# order; prints each build's median ratio of launch to visible. For telling
# whether a change moved start-up when the machine's speed drifts more than
# the change.
#   bench/startup_compare.sh build/release <rounds> <program> [program...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build/release}")
rounds=${2:-15}
if [ -z "${OBW_WM_DISPLAY:-}" ]; then
  args=()
  for p in "${@:3}"; do args+=("$(realpath "$p")"); done
  exec "$here/with_wm.sh" "$here/$(basename "$0")" "$build" "$rounds" "${args[@]}"
fi
shift 2
watch=$build/bench/window_watch
bare=$build/bench/bare_window
programs=("$@")
[ ${#programs[@]} -gt 0 ] || { echo "no program given" >&2; exit 2; }
for f in "$watch" "$bare" "${programs[@]}"; do
  [ -x "$f" ] || { echo "missing $f: build it first" >&2; exit 2; }
done

# One unrecorded start of each fills the file cache.
for p in "${programs[@]}"; do "$watch" "Plan stacji" "$p" >/dev/null || true; done
"$watch" "Bare window" "$bare" >/dev/null || true

# One pair, the bare window first or second: "program_ms bare_ms", or a
# failure when either window did not show (the window manager now and then
# leaves a window unmanaged); such a pair is started again.
pair() { # program, bare first (1/0)
  local t b
  if [ "$2" -eq 1 ]; then
    b=$("$watch" "Bare window" "$bare") && t=$("$watch" "Plan stacji" "$1") || return 1
  else
    t=$("$watch" "Plan stacji" "$1") && b=$("$watch" "Bare window" "$bare") || return 1
  fi
  echo "${t%% *} ${b%% *}"
}

declare -A ratios
n=${#programs[@]}
for i in $(seq "$rounds"); do
  for k in $(seq 0 $((n - 1))); do
    j=$(((i + k) % n))
    p=${programs[$j]}
    # Each build has the bare window before it in every other round (with an
    # even number of builds, the place in the round would fix it for good).
    until tb=$(pair "$p" $(((i + j) % 2))); do echo "a window did not show: that pair again" >&2; done
    ratios[$p]+="$(echo "$tb" | awk '{ print $1 / $2 }') "
  done
done
for p in "${programs[@]}"; do
  printf '%s ' "$p"
  echo "${ratios[$p]}" | tr ' ' '\n' | grep . | sort -g |
    awk '{ v[NR] = $1 } END { printf "median ratio %.3f over %d pairs\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, NR }'
done
