#!/usr/bin/env bash
# Takes docs/main-window.png: builds the screenshot tool, starts a virtual X display with a
# window manager (for the title bar), and lets the tool grab the main window from the screen.
# Usage: tools/take-screenshot.sh [output.png]   (default: docs/main-window.png)
set -euo pipefail
cd "$(dirname "$0")/.."
output="${1:-docs/main-window.png}"

bash tools/install-deps.sh build screenshot
cmake --preset release -DMORVANE_BUILD_SCREENSHOTS=ON >/dev/null
cmake --build --preset release --target morvane-window-screenshot
mkdir -p "$(dirname "$output")"

xvfb-run --auto-servernum --server-args="-screen 0 1024x600x24" bash -c '
  openbox >/dev/null 2>&1 &
  sleep 1
  QT_QPA_PLATFORM=xcb build/release/bin/morvane-window-screenshot "$1" examples
' screenshot "$output"
