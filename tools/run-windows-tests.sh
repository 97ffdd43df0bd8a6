#!/usr/bin/env bash
# Cross-builds the core, morvane.exe, morvane-cli.exe and the test suite for 64-bit Windows with
# MinGW-w64, runs the tests under Wine, then checks that the Linux and the Windows programs write
# the same bytes. Wine runs with a private prefix under build/windows/wineprefix (made on the first
# run, kept afterwards) and a Japanese locale. Most tests need no display; the window tests
# (label win32_window) and the comparison get a virtual X display of their own from xvfb-run.
# Usage: tools/run-windows-tests.sh        (MORVANE_BUILD_JOBS limits the build's parallel jobs)
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh build windows
source tools/wine-environment.sh

cmake --preset windows >/dev/null
cmake --build --preset windows ${MORVANE_BUILD_JOBS:+-j "$MORVANE_BUILD_JOBS"}

unset DISPLAY WAYLAND_DISPLAY
morvane_wine_prefix

# One wineserver and one set of Wine's background services for the whole run instead of one per
# test process; stopped again on exit. The services are started here, with no terminal or pipe
# to inherit, so that none of them keeps ctest's output pipes open.
trap morvane_wine_stop EXIT
morvane_wine_start
ctest --preset windows --label-exclude win32_window
morvane_wine_stop

# The window tests and the comparison, which runs morvane.exe too, on a display: under Wine a
# window needs one. Wine's desktop takes its display from the process that starts it, so the
# server and services are started anew inside the virtual display.
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  source tools/wine-environment.sh
  trap morvane_wine_stop EXIT
  morvane_wine_start
  ctest --preset windows --label-regex win32_window
  bash tools/compare-linux-windows.sh "$WINE"
'
