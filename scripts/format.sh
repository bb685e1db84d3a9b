#!/usr/bin/env bash
# Rewrites every C and C++ source in the project's style (.clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.cpp' '*.h' '*.c' | xargs -0 clang-format -i
