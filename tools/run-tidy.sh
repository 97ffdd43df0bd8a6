#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over every translation unit of the ci preset's compile
# database: the project's own sources, tests, tools, benchmarks and fuzz targets, and the headers
# they include from this tree (not the generated ones in build/). Any finding fails (CI runs it).
# The Win32 front end and platform_windows.cpp are not in the Linux database, so they are not
# checked here. Usage: tools/run-tidy.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8  # the checks read and write UTF-8 the same way whatever the caller's locale
bash tools/install-deps.sh build lint
root=$(pwd)
cmake --preset ci >/dev/null
# Generated sources (moc, ui, version headers) must exist before they can be analysed around.
cmake --build --preset ci -j "${1:-4}" >/dev/null
run-clang-tidy-14 -p build/ci -quiet -j "${1:-4}" \
  -header-filter="^${root}/(src|tests|tools|bench|fuzz)/" \
  "^${root}/(src|tests|tools|bench|fuzz)/" >build/ci/tidy.log 2>&1 || status=$?
if [ "${status:-0}" -ne 0 ] || grep -q "warning:\|error:" build/ci/tidy.log; then
  grep -E "(warning|error):" -A3 build/ci/tidy.log | head -200
  echo "run-tidy: findings above (full log: build/ci/tidy.log)" >&2
  exit 1
fi
echo "run-tidy: no findings in $(grep -c '^clang-tidy' build/ci/tidy.log || true) files"
