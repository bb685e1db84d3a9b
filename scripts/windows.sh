#!/usr/bin/env bash
# The Windows build: cross-compiled with mingw-w64 against a Qt for Windows
# built once from Debian's own Qt source, tested under Wine, packed into an
# NSIS installer.
#
#   scripts/windows.sh          builds Qt (once), the program, the check tool,
#                               the tests, and build/windows/obwodnik-setup.exe
#   scripts/windows.sh test     the same build, then every Windows test under Wine
#   scripts/windows.sh qt       only Qt for Windows (and SQLite) into the cache
#   scripts/windows.sh has-qt   exit 0 when the cache holds a finished Qt
#
# The cache lives outside the clone, in $OBWODNIK_WINDOWS_CACHE, by default
# ~/.cache/obwodnik-windows (about 1 GB; building it takes some 40 minutes of
# two cores). `rm -rf ~/.cache/obwodnik-windows` clears it; the next run
# builds it again.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
cache=${OBWODNIK_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/obwodnik-windows}
qt_version=6.4.2
sqlite_version=3.40.1
qt_prefix=$cache/qt-$qt_version
sqlite_prefix=$cache/sqlite-$sqlite_version
toolchain=$root/scripts/windows/mingw-toolchain.cmake
out=$root/build/windows
jobs=$(nproc)

has_qt() { [ -f "$qt_prefix/.complete" ] && [ -f "$sqlite_prefix/.complete" ]; }

install_packages() {
  scripts/install-deps.sh test
  local packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis dpkg-dev tcl
    qt6-translations-l10n)
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Debian's source packages need a deb-src line; added beside the machine's own.
enable_sources() {
  local list=/etc/apt/sources.list.d/obwodnik-deb-src.sources
  [ -f "$list" ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo tee "$list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $sudo apt-get update -qq
}

fetch_source() { # package, folder it unpacks to
  mkdir -p "$cache/src"
  [ -d "$cache/src/$2" ] && return 0
  enable_sources
  (cd "$cache/src" && apt-get source -qq "$1" >/dev/null 2>&1)
  [ -d "$cache/src/$2" ]
}

build_qt() {
  [ -f "$qt_prefix/.complete" ] && return 0
  fetch_source qt6-base "qt6-base-$qt_version+dfsg"
  # Qt 6.4.2 builds its DirectWrite font engine and database only with
  # Direct2D, which the print engine and the Windows plug-in do not allow
  # for: they ask for them as Qt's own font code does, only with both.
  local qsrc=$cache/src/qt6-base-$qt_version+dfsg/src
  sed -i 's/^#if QT_CONFIG(directwrite)$/#if QT_CONFIG(directwrite) \&\& QT_CONFIG(direct2d)/' \
    "$qsrc/printsupport/platform/windows/qprintengine_win.cpp"
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    "$qsrc/plugins/platforms/windows/qwindowsintegration.cpp"
  local build=$cache/qt-build
  rm -rf "$qt_prefix"
  # The host tools (moc, rcc, uic) are Debian's own Qt of the same version.
  # Debian's source has no Wintab header, so no tablet events; Qt 6.4.2's
  # Windows plugin needs OpenGL (loaded at run time, "dynamic"). Only what
  # the program loads is built: no Direct2D plug-in, no JPEG, GIF or ICO.
  cmake -S "$cache/src/qt6-base-$qt_version+dfsg" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_zstd=OFF \
    >"$cache/qt-configure.log" 2>&1 || { tail -40 "$cache/qt-configure.log"; exit 1; }
  cmake --build "$build" -j"$jobs" >"$cache/qt-build.log" 2>&1 || { tail -40 "$cache/qt-build.log"; exit 1; }
  cmake --install "$build" >/dev/null
  touch "$qt_prefix/.complete"
  rm -rf "$build"
}

# SQLite for Windows: the amalgamation made from Debian's source of the
# version the Linux build links, compiled into a static library.
build_sqlite() {
  [ -f "$sqlite_prefix/.complete" ] && return 0
  fetch_source sqlite3 "sqlite3-$sqlite_version"
  local src=$cache/src/sqlite3-$sqlite_version build=$cache/sqlite-build
  rm -rf "$build" "$sqlite_prefix"
  mkdir -p "$build" "$sqlite_prefix/include" "$sqlite_prefix/lib"
  (cd "$build" && "$src/configure" >/dev/null && make sqlite3.c >/dev/null 2>&1)
  x86_64-w64-mingw32-gcc-posix -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" \
    -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION
  x86_64-w64-mingw32-ar rcs "$sqlite_prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$sqlite_prefix/include/"
  touch "$sqlite_prefix/.complete"
  rm -rf "$build"
}

# GoogleTest for Windows, from the source Debian ships with libgtest-dev.
gtest_prefix=$cache/googletest
build_gtest() {
  [ -f "$gtest_prefix/.complete" ] && return 0
  rm -rf "$cache/gtest-build" "$gtest_prefix"
  cmake -S /usr/src/googletest -B "$cache/gtest-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$cache/gtest-build" -j"$jobs" >/dev/null
  cmake --install "$cache/gtest-build" >/dev/null
  touch "$gtest_prefix/.complete"
  rm -rf "$cache/gtest-build"
}

# The program, the check tool and the tests, cross-compiled.
build_program() {
  cmake -S . -B "$out/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DQT_WINDOWS_PREFIX="$qt_prefix" -DCMAKE_PREFIX_PATH="$qt_prefix;$gtest_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DSQLite3_INCLUDE_DIR="$sqlite_prefix/include" -DSQLite3_LIBRARY="$sqlite_prefix/lib/libsqlite3.a" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/windows/wine-run.sh" \
    -DOBWODNIK_TESTS=ON -DOBWODNIK_BENCH=OFF >/dev/null
  cmake --build "$out/build" -j"$jobs"
}

# What the installer installs: the two programs, the printer module, the Qt libraries and
# plug-ins they load, the compiler's run-time libraries, Qt's Polish
# texts, the example station.
stage() {
  local dist=$out/dist
  rm -rf "$dist"
  mkdir -p "$dist/platforms" "$dist/styles" "$dist/translations" "$dist/station"
  cp "$out/build/obwodnik.exe" "$out/build/obwodnik-print.dll" "$out/build/check/obwodnik-check.exe" "$dist/"
  for lib in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport; do cp "$qt_prefix/bin/$lib.dll" "$dist/"; done
  cp "$qt_prefix/plugins/platforms/qwindows.dll" "$dist/platforms/"
  cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$dist/styles/"
  cp /usr/lib/gcc/x86_64-w64-mingw32/12-posix/{libgcc_s_seh-1,libstdc++-6}.dll \
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$dist/"
  cp /usr/share/qt6/translations/qtbase_pl.qm "$dist/translations/"
  find station -maxdepth 1 -type f \( -iname '*.dbf' -o -iname '*.mdx' -o -iname '*.bmp' -o -iname '*.txt' \) \
    -exec cp {} "$dist/station/" \;
  cp README.md "$dist/README.md"
}

# The installer's file lists: every staged file installed, and removed
# again by the uninstaller, which removes nothing else.
write_file_lists() {
  local lists=$out/nsis dir
  mkdir -p "$lists"
  : >"$lists/files.nsh"
  : >"$lists/unfiles.nsh"
  while read -r dir; do
    local win=${dir#.}
    win=${win//\//\\}
    echo "SetOutPath \"\$INSTDIR$win\"" >>"$lists/files.nsh"
    find "$out/dist/$dir" -maxdepth 1 -type f | sort | while read -r f; do
      echo "File \"$f\"" >>"$lists/files.nsh"
      echo "Delete \"\$INSTDIR$win\\$(basename "$f")\"" >>"$lists/unfiles.nsh"
    done
  done < <(cd "$out/dist" && find . -type d | sort)
  (cd "$out/dist" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
    dir=${dir#.}
    echo "RMDir \"\$INSTDIR${dir//\//\\}\"" >>"$lists/unfiles.nsh"
  done
  echo "SetOutPath \"\$INSTDIR\"" >>"$lists/files.nsh"
}

make_installer() {
  local version
  version=$(sed -n 's/^project(obwodnik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  write_file_lists
  makensis -V2 -DVERSION="$version" -DLISTS="$out/nsis" -DOUTFILE="$out/obwodnik-setup.exe" \
    packaging/windows/obwodnik.nsi
  echo "Installer: $out/obwodnik-setup.exe ($(du -h "$out/obwodnik-setup.exe" | cut -f1))"
}

run_tests() {
  xvfb-run -a -s "-screen 0 1280x1024x24" scripts/windows/run-tests.sh "$out"
}

case "${1:-all}" in
  has-qt) has_qt; exit ;;
  qt) install_packages; build_qt; build_sqlite; exit 0 ;;
  all | test) ;;
  *) echo "usage: $0 [test|qt|has-qt]" >&2; exit 2 ;;
esac

install_packages
build_qt
build_sqlite
build_gtest
export OBWODNIK_WINDOWS_CACHE=$cache OBWODNIK_QT_WINDOWS=$qt_prefix
build_program
stage
make_installer
if [ "${1:-all}" = test ]; then
  run_tests
fi
