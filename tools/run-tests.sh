#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test (unit, end-to-end, window).
# Usage: tools/run-tests.sh [preset]   (default: ci; "sanitize" runs the same tests under ASan+UBSan,
#        "tsan" those of the code that runs on several threads under ThreadSanitizer)
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8  # the checks read and write UTF-8 the same way whatever the caller's locale
preset="${1:-ci}"

bash tools/install-deps.sh build locale shells
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
QT_QPA_PLATFORM=offscreen ctest --preset "$preset" || status=$?

# The tests that read real figures (label shared_samples) skip without them; a run that did not
# check one says so last.
missing=()
for variable in MORVANE_SHARED_SAMPLES MORVANE_SHARED_FIGURES; do
  folder=$(sed -n "s/^${variable}:PATH=//p" "build/$preset/CMakeCache.txt")
  if [ -z "$(ls -A "$folder" 2>/dev/null)" ]; then missing+=("$folder ($variable)"); fi
done
if [ ${#missing[@]} -gt 0 ]; then
  count=$(ctest --preset "$preset" -N -L shared_samples | sed -n 's/^Total Tests: //p')
  echo "run-tests: ${count:-0} tests that read real figures (label shared_samples) did not all" \
       "run: no samples in ${missing[*]}"
fi
exit "${status:-0}"
