#!/usr/bin/env bash
# Checks real figure files: builds morvane-check-figures (release preset) and converts every
# .jws and .jwk file under the given folders (subfolders included) as morvane-cli does, into a
# temporary folder of its own (the folders given are only read), reporting for each file whether
# the result differs from its source in anything but the curve attributes and the block
# definitions no insertion reaches (and, for .jwk, whether it translates and reads back stamped).
# Exit status 0 when every file passes.
# Usage: tools/check-real-figures.sh [--keep] [--work DIR] DIR...
#   --keep      keep the results and say where
#   --work DIR  make the temporary folder in DIR (default: the system's; it must not lie inside
#               a folder being checked)
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: tools/check-real-figures.sh [--keep] [--work DIR] DIR..." >&2; exit 2; }
args=()
for arg in "$@"; do
  # Paths made absolute before the build moves to the project's folder.
  case "$arg" in
    -*) args+=("$arg") ;;
    *) args+=("$(realpath -m -- "$arg")") ;;
  esac
done
cd "$(dirname "$0")/.."

bash tools/install-deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release --target morvane-check-figures >/dev/null
build/release/bin/morvane-check-figures "${args[@]}"
