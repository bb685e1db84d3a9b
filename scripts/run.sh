#!/usr/bin/env bash
# Builds the program (Release) and starts it on a working copy of the bundled
# station, build/station, made from station/ on first use: what a user edits
# in the program changes the copy, never the repository's files. Delete
# build/station to start again from a fresh copy.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
# Ninja for new build folders; one the run command made keeps its generator.
export CMAKE_GENERATOR=Ninja
# A build folder of its own configuration (the tests', say) is kept as it is;
# a new one builds the program alone, which needs no test packages.
if [ -f build/release/CMakeCache.txt ]; then
  cmake -S . -B build/release >/dev/null
else
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DOBWODNIK_TESTS=OFF -DOBWODNIK_BENCH=OFF >/dev/null
fi
cmake --build build/release -j"$(nproc)" --target obwodnik

work=build/station
if [ ! -d "$work" ]; then
  # Copied aside and then renamed, so that a copy cut short is never used.
  fresh=$(mktemp -d build/station.XXXXXX)
  # The run-time files, as the package installs them: tables, index, pictures, pages.
  find station -maxdepth 1 -type f \( -iname '*.dbf' -o -iname '*.mdx' -o -iname '*.bmp' -o -iname '*.txt' \) \
    -exec cp -p {} "$fresh" \;
  chmod u+w "$fresh"/*
  mv "$fresh" "$work"
  echo "Working copy of the station: $work"
fi
cd "$work"
exec ../release/obwodnik
