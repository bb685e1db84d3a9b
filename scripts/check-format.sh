#!/usr/bin/env bash
# Fails when a C or C++ source is not as clang-format (with .clang-format)
# would write it; scripts/format.sh rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror
