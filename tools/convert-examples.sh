#!/usr/bin/env bash
# The main job on the bundled examples: builds morvane-cli and converts examples/* into out/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release --target morvane-cli >/dev/null
mkdir -p out
shopt -s nullglob nocaseglob
figures=(examples/*.jws examples/*.jwk)
if [ ${#figures[@]} -eq 0 ]; then
  build/release/bin/morvane-cli --version
  exit 0
fi
build/release/bin/morvane-cli -d out "${figures[@]}"
