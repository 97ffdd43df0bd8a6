#!/usr/bin/env bash
# Converts the examples, every figure file among the test fixtures and, when present, the real
# samples (MORVANE_SHARED_SAMPLES, default ../shared/samples/real, read in place) with the Linux
# morvane-cli and with the Windows morvane-cli.exe (under Wine) into two folders, and requires
# byte-identical results and the same exit status. tools/run-windows-tests.sh calls it after the
# Windows tests; the Windows build must exist, the Linux one is brought up to date here.
# Usage: tools/compare-linux-windows.sh [wine loader]
set -euo pipefail
cd "$(dirname "$0")/.."

wine="${1:-/usr/lib/wine/wine64}"
export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$PWD/build/windows/wineprefix}"

linux_cli=build/ci/bin/morvane-cli
windows_cli=build/windows/bin/morvane-cli.exe
[ -f build/ci/CMakeCache.txt ] || cmake --preset ci >/dev/null
cmake --build --preset ci --target morvane-cli >/dev/null
[ -f "$windows_cli" ] || { echo "compare: $windows_cli is not built" >&2; exit 2; }

out=build/windows/compare
rm -rf "$out"
mkdir -p "$out/linux" "$out/windows"

# One run per source into its own output folder: same-named fixtures do not meet, and a.jws next
# to a.jwk does not become one file on Windows, whose names ignore case.
samples="${MORVANE_SHARED_SAMPLES:-../shared/samples/real}"
sources=()
while IFS= read -r -d '' file; do
  sources+=("$file")
done < <(find examples tests "$samples" -type f \( -iname '*.jws' -o -iname '*.jwk' \) -print0 2>/dev/null | sort -z)
if [ ${#sources[@]} -eq 0 ]; then
  echo "compare: no figure files in examples/ or tests/" >&2
  exit 1
fi

failed=0
for source in "${sources[@]}"; do
  name="${source//\//_}"
  name="${name//../up}"
  mkdir -p "$out/linux/$name" "$out/windows/$name"
  # Relative paths: Wine maps the current Linux folder to a drive, so the .exe sees the same names.
  set +e
  "$linux_cli" -q -d "$out/linux/$name" "$source" >"$out/linux/$name.log" 2>&1
  linux_status=$?
  "$wine" "$windows_cli" -q -d "$out/windows/$name" "$source" >"$out/windows/$name.log" 2>&1
  windows_status=$?
  set -e
  if [ "$linux_status" -ne "$windows_status" ]; then
    echo "compare: $source: exit status $linux_status on Linux, $windows_status on Windows" >&2
    failed=1
  fi
done

list() { (cd "$1" && find . -type f ! -name '*.log' | sort); }
if [ "$(list "$out/linux")" != "$(list "$out/windows")" ]; then
  echo "compare: the two runs wrote different sets of files:" >&2
  diff <(list "$out/linux") <(list "$out/windows") >&2 || true
  failed=1
fi
while IFS= read -r file; do
  cmp "$out/linux/$file" "$out/windows/$file" >&2 || failed=1
done < <(list "$out/linux")

written=$(list "$out/linux" | wc -l)
if [ "$failed" -ne 0 ]; then exit 1; fi
echo "compare: ${#sources[@]} sources, $written outputs byte-identical on Linux and Windows"
