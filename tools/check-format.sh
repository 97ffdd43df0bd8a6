#!/usr/bin/env bash
# Checks that every C++ file is formatted as .clang-format says (CI runs it); with --fix, formats
# them in place instead. The files are those git tracks, or in an unpacked source archive (no
# .git) those under the source folders; finding none is a failure, not a pass.
# Usage: tools/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8  # the checks read and write UTF-8 the same way whatever the caller's locale
bash tools/install-deps.sh lint
if [ -e .git ]; then
  listing=$(git ls-files -- '*.cpp' '*.h')
else
  listing=$(find src tests tools bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
[ -n "$listing" ] || { echo "check-format: found no C++ files to check" >&2; exit 1; }
mapfile -t files <<<"$listing"
if [ "${1:-}" = "--fix" ]; then
  clang-format-14 -i "${files[@]}"
else
  clang-format-14 --dry-run -Werror "${files[@]}"
  echo "check-format: ${#files[@]} files formatted as .clang-format says"
fi
