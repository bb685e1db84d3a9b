#!/usr/bin/env bash
# Runs a command on a new virtual display (1280x1024) with the openbox window
# manager, as a desktop would have, in a fresh copy of the example station
# (its working directory); the display, the manager and the copy go at the end.
#   bench/with_wm.sh <command> [arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${OBW_WM_DISPLAY:-}" ]; then
  exec env OBW_WM_DISPLAY=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
station=$(mktemp -d)
export XDG_RUNTIME_DIR=$(mktemp -d)
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; rm -rf "$station" "$XDG_RUNTIME_DIR"' EXIT
cp -r "$here/../station/." "$station/"
# The manager is ready once it names itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
cd "$station"
QT_QPA_PLATFORM=xcb "$@"
