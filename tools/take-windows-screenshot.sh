#!/usr/bin/env bash
# Takes docs/main-window-windows.png: builds the screenshot helper for Windows, runs it under Wine
# on a virtual X display (Wine draws the window frame itself, as Windows does), where it copies
# the main window from the screen into a BMP, and turns that into a PNG.
# Usage: tools/take-windows-screenshot.sh [output.png]   (default: docs/main-window-windows.png)
set -euo pipefail
cd "$(dirname "$0")/.."
output="${1:-docs/main-window-windows.png}"

bash tools/install-deps.sh build windows
source tools/wine-environment.sh
cmake --preset windows -DMORVANE_BUILD_SCREENSHOTS=ON >/dev/null
cmake --build --preset windows ${MORVANE_BUILD_JOBS:+-j "$MORVANE_BUILD_JOBS"} --target morvane-window-screenshot
unset DISPLAY WAYLAND_DISPLAY
morvane_wine_prefix

shot=build/windows/main-window-windows.bmp
rm -f "$shot"
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  source tools/wine-environment.sh
  trap morvane_wine_stop EXIT
  morvane_wine_start
  timeout 120 "$WINE" build/windows/bin/morvane-window-screenshot.exe "$1" examples
' screenshot "$shot"

mkdir -p "$(dirname "$output")"
# ImageMagick's own convert (a stand-in of that name may come first on the PATH).
if command -v convert-im6.q16 >/dev/null; then convert=convert-im6.q16; else convert=convert; fi
"$convert" "$shot" -strip "$output"
echo "$output: $(identify -format '%wx%h' "$output")"
