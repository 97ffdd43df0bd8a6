#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test (unit, end-to-end, window).
# Usage: tools/run-tests.sh [preset]   (default: ci; "sanitize" runs the same tests under ASan+UBSan,
#        "tsan" those of the code that runs on several threads under ThreadSanitizer)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-ci}"

bash tools/install-deps.sh build locale
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
QT_QPA_PLATFORM=offscreen ctest --preset "$preset"
