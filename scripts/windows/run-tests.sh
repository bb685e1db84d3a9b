#!/usr/bin/env bash
# Every test of the Windows build under Wine, on an X server of its own
# with a window manager (run by scripts/windows.sh test inside xvfb-run):
# the test programs, the peers reading back what the build wrote, and the
# installer. One closing line counts them.
#   run-tests.sh <build/windows folder>
set -uo pipefail
cd "$(dirname "$0")/../.."
out=$1
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null' EXIT
scripts/windows/wine-prefix.sh
source scripts/windows/wine-env.sh

status=0
(cd "$out/build" && ctest --output-on-failure -j"$(nproc)" --timeout 900) || status=1
wineserver -w
scripts/windows/peer-check.sh "$out" || status=1
scripts/windows/installer-check.sh "$out" || status=1
exit $status
