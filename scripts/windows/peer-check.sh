#!/usr/bin/env bash
# After the Windows tests: the same edits made by the Linux and the Windows
# build (tests/shared/SameEditsTest.cpp), each in a folder of its own. The
# Windows build's files must be the Linux build's bytes, and python3-dbfread,
# python3-dbf and TDbf (through the index) must read them.
#   peer-check.sh <build/windows folder>
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$(realpath "$1")
work=$out/peer
rm -rf "$work"
mkdir -p "$work/linux" "$work/windows" "$work/tdbf"

# The Linux build's edits: the release build's program, made if need be.
linux_build=$root/build/release
if [ ! -x "$linux_build/tests/shared/same_edits" ]; then
  [ -f "$linux_build/CMakeCache.txt" ] ||
    cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DOBWODNIK_TESTS=ON -DOBWODNIK_BENCH=OFF >/dev/null
  cmake --build "$linux_build" --target same_edits >/dev/null
fi
OBW_SAME_EDITS_OUT=$work/linux QT_QPA_PLATFORM=offscreen "$linux_build/tests/shared/same_edits" --gtest_brief=1 >/dev/null
source scripts/windows/wine-env.sh
OBW_SAME_EDITS_OUT=$(windows_path "$work/windows") QT_QPA_PLATFORM=offscreen \
  wine "$out/build/tests/windows/same_edits.exe" --gtest_brief=1 >/dev/null
wineserver -w

failed=0
for f in CZESTOTL.DBF CZESTOTL.MDX ODCINKI.DBF; do
  if cmp -s "$work/linux/$f" "$work/windows/$f"; then
    echo "same bytes: $f"
  else
    echo "DIFFERENT: $f (Linux and Windows builds wrote other bytes)"
    cmp -l "$work/linux/$f" "$work/windows/$f" | head -5 || true
    failed=1
  fi
done

# dbfread and python3-dbf read every record the Windows build left.
for f in CZESTOTL.DBF ODCINKI.DBF; do
  if ! /usr/bin/python3 tests/data/peers/dbfread_peer.py "$work/windows/$f" >"$work/$f.dbfread"; then
    echo "python3-dbfread cannot read $f"; failed=1
  elif ! grep -q "Zażółć gęślą jaźń\|żółty" "$work/$f.dbfread"; then
    echo "python3-dbfread reads no Polish text in $f"; failed=1
  fi
  /usr/bin/python3 - "$work/windows/$f" <<'PY' || failed=1
import sys, dbf
table = dbf.Table(sys.argv[1])
table.open()
print("python3-dbf reads %d records of %s" % (len(table), sys.argv[1].rsplit("/", 1)[-1]))
table.close()
PY
done

# TDbf walks the frequency table through the index the Windows build kept.
fpc -v0 -FU"$work/tdbf" -o"$work/tdbf/tdbf_walk" tests/fixtures/mdx/tdbf_walk.pas >/dev/null
if (cd "$work/windows" && "$work/tdbf/tdbf_walk" CZESTOTL.DBF C_OZN C_OZN >"$work/tdbf.walk"); then
  echo "TDbf walks CZESTOTL.MDX: $(grep -c '^[0-9]' "$work/tdbf.walk" || true) records in key order"
else
  echo "TDbf cannot walk CZESTOTL.MDX"; failed=1
fi
if [ "$failed" -ne 0 ]; then
  echo "peer check: FAILED"
  exit 1
fi
echo "peer check: passed"
