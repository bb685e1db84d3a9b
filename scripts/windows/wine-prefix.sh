#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests run in, once, and the folder of
# fonts their offscreen windows draw in.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
if [ ! -f "$WINEPREFIX/.complete" ]; then
  rm -rf "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.complete"
fi
mkdir -p "$cache/fonts"
for dir in /usr/share/fonts/truetype/dejavu /usr/share/fonts/truetype/liberation; do
  ln -sf "$dir"/*.ttf "$cache/fonts/"
done
