#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test (unit, end-to-end, window).
# Usage: tools/run-tests.sh [preset]   (default: ci; "sanitize" runs the same tests under ASan+UBSan)
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8  # the checks read and write UTF-8 the same way whatever the caller's locale
preset="${1:-ci}"

bash tools/install-deps.sh build locale
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
QT_QPA_PLATFORM=offscreen ctest --preset "$preset"
