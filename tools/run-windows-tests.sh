#!/usr/bin/env bash
# Cross-builds the core, morvane-cli.exe and the test suite for 64-bit Windows with MinGW-w64, runs
# the tests under Wine, then checks that the Linux and the Windows morvane-cli write the same bytes.
# Needs no display: Wine runs with a private prefix under build/windows/wineprefix.
# Usage: tools/run-windows-tests.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh build windows

# Debian's wine64 package puts its loader and server under /usr/lib/wine; /usr/bin has them only
# when the recommended wine package is installed too.
if [ -x /usr/lib/wine/wine64 ]; then WINE=/usr/lib/wine/wine64; else WINE=$(command -v wine64); fi
if [ -x /usr/lib/wine/wineserver64 ]; then WINESERVER=/usr/lib/wine/wineserver64
else WINESERVER=$(command -v wineserver); fi
export WINEDEBUG=-all
export WINEPREFIX="$PWD/build/windows/wineprefix"
# No Mono or Gecko installers and no dialogs while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

cmake --preset windows >/dev/null
cmake --build --preset windows

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  "$WINE" wineboot --init </dev/null >/dev/null 2>&1
  "$WINESERVER" -w
fi
# One wineserver and one set of Wine's background services for the whole run instead of one per
# test process; stopped again on exit. The services are started here, with no terminal or pipe
# to inherit, so that none of them keeps ctest's output pipes open.
"$WINESERVER" -p </dev/null >/dev/null 2>&1 || true  # a server left running is used as it is
trap '"$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
"$WINE" wineboot </dev/null >/dev/null 2>&1

ctest --preset windows

bash tools/compare-linux-windows.sh "$WINE"
