#!/usr/bin/env bash
# Installs the Debian packages the project needs. Quiet and quick when
# everything is already there.
#   scripts/install-deps.sh run    what building and running the program need
#   scripts/install-deps.sh [test] that, and what the tests, benchmarks,
#                                  fuzzing and packaging need too
set -euo pipefail

run_packages=(
  # build
  cmake g++ make ninja-build pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libsqlite3-dev
  # the fonts that stand in for the design's (app/FontSubstitutes.h)
  fonts-liberation fonts-dejavu-core fonts-dejavu-extra fonts-quicksand
  # Qt's own dialogs and menus in Polish (app/QtTexts.h)
  qt6-translations-l10n
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  # headless windows, a window manager, screenshots
  xvfb xauth x11-apps x11-utils xdotool imagemagick openbox
  # the start-up benchmark: Xlib for its window watcher, callgrind
  libx11-dev valgrind
  # dBase peers used by the tests and benchmarks
  python3 python3-dbf python3-dbfread libdbd-xbase-perl shapelib libshp-dev
  fp-compiler fp-units-db
  # reading back the PDFs the tests print (pdftotext, pdfinfo, pdffonts)
  poppler-utils
  # fuzzing and packaging
  clang libclang-rt-14-dev dpkg-dev file desktop-file-utils
  # the style check
  clang-format
)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
