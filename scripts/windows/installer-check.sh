#!/usr/bin/env bash
# The installer, run silently under Wine as a user would run it from a
# script: it installs into a program folder of its own and makes the example
# station in a station folder given on its command line; the program started
# as the Start-menu entry starts it shows "Plan stacji" and opens the review
# window on a marker click; the uninstaller takes away what was installed and
# leaves the station folder as it is.
#   installer-check.sh <build/windows folder>    (under an X server: DISPLAY)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$(realpath "$1")
work=$out/installer-check
rm -rf "$work"
mkdir -p "$work"
source scripts/windows/wine-env.sh
# A prefix of its own, so nothing of an earlier run is found installed.
export WINEPREFIX=$work/prefix
unset WINEPATH QT_PLUGIN_PATH
wineboot -i >/dev/null 2>&1
wineserver -w

station=$work/stacja
failed=0
fail() { echo "installer check: $*"; failed=1; }

wine "$out/obwodnik-setup.exe" /S "/STATION=$(windows_path "$station")" >/dev/null 2>&1
wineserver -w
program_dir=$(find "$WINEPREFIX/drive_c/users" -maxdepth 6 -type d -path '*/Programs/OBWODNIK' -not -path '*Start Menu*' | head -1)
[ -n "$program_dir" ] || { echo "installer check: nothing installed"; echo "installer check: FAILED"; exit 1; }
echo "Installed in $program_dir:"
(cd "$program_dir" && find . -type f | sort | sed 's/^\.\//  /')
for f in obwodnik.exe obwodnik-print.dll obwodnik-check.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll \
  platforms/qwindows.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll translations/qtbase_pl.qm \
  odinstaluj.exe station/MER.DBF; do
  [ -f "$program_dir/$f" ] || fail "$f not installed"
done
for f in MER.DBF CZESTOTL.DBF CZESTOTL.MDX ODCINKI.DBF kzn.bmp kzn1.bmp Spis.Txt; do
  [ -f "$station/$f" ] || fail "the station folder has no $f"
done
shortcut=$(find "$WINEPREFIX/drive_c/users" -path '*Start Menu/Programs/OBWODNIK/OBWODNIK.lnk' | head -1)
[ -n "$shortcut" ] || fail "no Start-menu entry"

# The program as the Start-menu entry starts it: its folder of work is the station.
if [ -n "$shortcut" ]; then
  (cd "$work" && wine start /wait /unix "$shortcut" >/dev/null 2>&1 &)
  window=""
  for _ in $(seq 1 60); do
    window=$(xdotool search --name '^Plan stacji$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 1
  done
  if [ -z "$window" ]; then
    fail "no window \"Plan stacji\" within 60 s"
  else
    sleep 2
    import -window root "$work/plan.png"
    echo "Screenshot: $work/plan.png"
    # The marker of section ITA, at 227, 311 of the client area: on the
    # maximised window, below the title bar and the menu.
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool mousemove 234 363 click 1
    review=""
    for _ in $(seq 1 20); do
      review=$(xdotool search --name '^Przeglad danych$' 2>/dev/null | head -1 || true)
      [ -n "$review" ] && break
      sleep 0.5
    done
    if [ -z "$review" ]; then
      fail "a click on a marker opened no \"Przeglad danych\""
    else
      sleep 1
      import -window root "$work/review.png"
      echo "Screenshot: $work/review.png"
    fi
  fi
  wineserver -k || true
fi
cp "$station/ODCINKI.DBF" "$work/ODCINKI.before"

uninstaller=$program_dir/odinstaluj.exe
wine "$uninstaller" /S >/dev/null 2>&1 || true
wineserver -w
sleep 2
wineserver -w
left=$( (find "$program_dir" -type f 2>/dev/null || true) | wc -l)
[ "$left" -eq 0 ] || fail "the uninstaller left $left files in $program_dir"
[ -z "$shortcut" ] || [ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu entry"
cmp -s "$station/ODCINKI.DBF" "$work/ODCINKI.before" || fail "the station folder changed on uninstall"
[ -f "$station/MER.DBF" ] || fail "the uninstaller removed the station's tables"
wineserver -k || true

if [ "$failed" -ne 0 ]; then
  echo "installer check: FAILED"
  exit 1
fi
echo "installer check: passed"
