#!/usr/bin/env bash
# Checks that every C++ file is formatted as .clang-format says (CI runs it); with --fix, formats
# them in place instead.
# Usage: tools/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh lint
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format-14 -i "${files[@]}"
else
  clang-format-14 --dry-run -Werror "${files[@]}"
  echo "check-format: ${#files[@]} files formatted as .clang-format says"
fi
