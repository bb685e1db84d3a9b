#!/usr/bin/env bash
# Runs one program of the Windows build under Wine (CTest's emulator).
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
exec wine "$@"
