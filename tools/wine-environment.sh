# Sourced by the scripts that run the Windows programs under Wine: where Wine is, a private prefix
# with the settings the tests and pictures need, and starting and stopping its server. Every Wine
# call has a time limit, so a hung Wine ends the script instead of the CI run.

# Debian's wine64 package puts its loader and server under /usr/lib/wine; /usr/bin has them only
# when the recommended wine package is installed too.
if [ -x /usr/lib/wine/wine64 ]; then WINE=/usr/lib/wine/wine64; else WINE=$(command -v wine64); fi
if [ -x /usr/lib/wine/wineserver64 ]; then WINESERVER=/usr/lib/wine/wineserver64
else WINESERVER=$(command -v wineserver); fi
export WINE WINESERVER
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$PWD/build/windows/wineprefix}"
# No Mono or Gecko installers and no dialogs while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine reads Japanese file names and shows Japanese text only in a Japanese locale (ANSI code
# page 932, as on a Japanese Windows); tools/install-deps.sh windows generates it.
export LANG=ja_JP.UTF-8
unset LC_ALL LC_CTYPE
# ... but an English user interface language, in which morvane-cli speaks as the tests expect
# (the Japanese messages are tested on Linux).
export LC_MESSAGES=en_US.UTF-8

# Makes the prefix once: wineboot, Wine's Marlett font (the title-bar buttons; without it they
# show as letters), and window frames drawn by Wine as Windows draws them rather than left to an
# X window manager, which a virtual display does not have.
morvane_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    timeout 120 "$WINE" wineboot --init </dev/null >/dev/null 2>&1
    timeout 120 "$WINESERVER" -w
  fi
  local fonts="$WINEPREFIX/drive_c/windows/Fonts" marlett
  marlett=$(find /usr/share/wine/fonts /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine -name marlett.ttf 2>/dev/null | head -n 1)
  if [ -n "$marlett" ] && [ ! -e "$fonts/marlett.ttf" ]; then
    mkdir -p "$fonts"
    ln -sf "$marlett" "$fonts/marlett.ttf"
  fi
  if ! grep -q '"Decorated"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    timeout 120 "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f </dev/null >/dev/null 2>&1
    timeout 120 "$WINESERVER" -w
  fi
}

morvane_wine_start() {
  "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true  # a server left running is used as it is
  timeout 120 "$WINE" wineboot </dev/null >/dev/null 2>&1
}

morvane_wine_stop() {
  timeout 60 "$WINESERVER" -k >/dev/null 2>&1 || true
}
