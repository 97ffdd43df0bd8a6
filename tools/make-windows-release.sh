#!/usr/bin/env bash
# Builds the windows-release preset (optimised, stripped, static: no DLLs beyond Windows' own) and
# writes dist/morvane-<version>-windows-x64.zip: morvane.exe, morvane-cli.exe, the Japanese user
# guide as README-ja.txt and the licence as LICENSE.txt (both UTF-8 with a byte order mark and
# CR LF line ends, as Notepad on every Windows reads them), in one folder. Unzipped anywhere, the
# programs run without installation; their settings go beside them or, where that folder is not
# writable, to %APPDATA%\Morvane. Under Wine the unzipped programs are tried once before the zip
# is written.
# Usage: tools/make-windows-release.sh
set -euo pipefail
cd "$(dirname "$0")/.."

readme=README.ja.md
licence=LICENSE
for file in "$readme" "$licence"; do
  if [ ! -f "$file" ]; then
    echo "make-windows-release: $file is missing; the zip carries it (README.ja.md as README-ja.txt," \
         "LICENSE as LICENSE.txt)" >&2
    exit 1
  fi
done

bash tools/install-deps.sh build windows release
cmake --preset windows-release >/dev/null
cmake --build --preset windows-release ${MORVANE_BUILD_JOBS:+-j "$MORVANE_BUILD_JOBS"} --target morvane morvane-cli

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows-release/CMakeCache.txt)
name="morvane-$version-windows-x64"
stage="build/windows-release/zip"
rm -rf "$stage"
mkdir -p "$stage/$name" dist
cp build/windows-release/bin/morvane.exe build/windows-release/bin/morvane-cli.exe "$stage/$name/"
windows_text() { printf '\xEF\xBB\xBF'; sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' -e 's/$/\r/' "$1"; }
windows_text "$readme" >"$stage/$name/README-ja.txt"
windows_text "$licence" >"$stage/$name/LICENSE.txt"

# The programs as unzipped, on a virtual display (under Wine a window needs one): the window's
# command-line mode and the command-line program each convert an example, with nothing but the
# folder they are in.
source tools/wine-environment.sh
unset DISPLAY WAYLAND_DISPLAY
morvane_wine_prefix
check="$stage/check"
mkdir -p "$check/out"
cp examples/door-v600.jws "$check/door.jws"
cp examples/window.jwk "$check/window.jwk"
# "元ファイルのフォルダ" saved: the window's result goes beside its source.
printf '0\r\n0\r\n0\r\n0\r\n416\r\n219\r\n0\r\n0\r\n1\r\n0\r\n\r\n\r\n1\r\n' >"$stage/$name/morvane.dat"
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" bash -c '
  set -euo pipefail
  source tools/wine-environment.sh
  trap morvane_wine_stop EXIT
  morvane_wine_start
  timeout 120 "$WINE" "$1/morvane-cli.exe" -q -d "$2/out" "$2/door.jws"
  timeout 120 "$WINE" "$1/morvane-cli.exe" --version | tr -d "\r" | grep -qx "morvane-cli $3"
  timeout 120 "$WINE" "$1/morvane.exe" "$2/window.jwk"
' check "$stage/$name" "$check" "$version"
[ -f "$check/out/door.jws" ] && [ -f "$check/window.JWS" ] || {
  echo "make-windows-release: the unzipped programs did not convert the examples" >&2
  exit 1
}
rm -rf "$check" "$stage/$name/morvane.dat" "$stage/$name/TEMP"

rm -f "dist/$name.zip"
(cd "$stage" && zip -q -X -r "../../../dist/$name.zip" "$name")
echo "dist/$name.zip:"
unzip -l "dist/$name.zip"
