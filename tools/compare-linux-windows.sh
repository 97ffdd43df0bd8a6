#!/usr/bin/env bash
# Converts the examples, every figure file among the test fixtures and, when present, the real
# samples (MORVANE_SHARED_SAMPLES, default ../shared/samples/real, read in place) with the Linux
# morvane-cli, with the Windows morvane-cli.exe and with the Windows window morvane.exe in
# command-line mode (both under Wine) into three folders, and requires byte-identical results and
# the same exit status. tools/run-windows-tests.sh calls it after the Windows tests; the Windows
# build must exist, the Linux one is brought up to date here. morvane.exe needs a display
# (tools/run-windows-tests.sh runs this script under xvfb-run).
# Usage: tools/compare-linux-windows.sh [wine loader]
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/wine-environment.sh
wine="${1:-$WINE}"

linux_cli=build/ci/bin/morvane-cli
windows_cli=build/windows/bin/morvane-cli.exe
windows_gui=build/windows/bin/morvane.exe
[ -f build/ci/CMakeCache.txt ] || cmake --preset ci >/dev/null
cmake --build --preset ci --target morvane-cli >/dev/null
for program in "$windows_cli" "$windows_gui"; do
  [ -f "$program" ] || { echo "compare: $program is not built" >&2; exit 2; }
done

out=build/windows/compare
rm -rf "$out"
mkdir -p "$out/linux" "$out/windows" "$out/window" "$out/window-bin" "$out/window-in"
# morvane.exe takes its destination from the settings beside it: a copy of it in a folder of its
# own, whose settings file is written for each run ("指定フォルダ" with the run's output folder).
cp "$windows_gui" "$out/window-bin/morvane.exe"
windows_path() { printf 'Z:%s\\' "$(realpath "$1" | tr / '\\')"; }
window_settings() {
  printf '192\r\n107\r\n194\r\n107\r\n416\r\n219\r\n0\r\n0\r\n0\r\n1\r\n%s\r\n\r\n1\r\n' "$(windows_path "$1")" \
    >"$out/window-bin/morvane.dat"
}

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
  mkdir -p "$out/linux/$name" "$out/windows/$name" "$out/window/$name" "$out/window-in/$name"
  window_settings "$out/window/$name"
  # The window converts a copy: were its destination ever missed, the result would go beside the
  # source, and nothing may be written beside the fixtures and samples.
  window_source="$out/window-in/$name/$(basename "$source")"
  cp "$source" "$window_source"
  # Relative paths: Wine maps the current Linux folder to a drive, so the .exe sees the same names.
  set +e
  "$linux_cli" -q -d "$out/linux/$name" "$source" >"$out/linux/$name.log" 2>&1
  linux_status=$?
  timeout 120 "$wine" "$windows_cli" -q -d "$out/windows/$name" "$source" >"$out/windows/$name.log" 2>&1
  windows_status=$?
  timeout 120 "$wine" "$out/window-bin/morvane.exe" "$window_source" >"$out/window/$name.log" 2>&1
  window_status=$?
  set -e
  if [ "$linux_status" -ne "$windows_status" ] || [ "$linux_status" -ne "$window_status" ]; then
    echo "compare: $source: exit status $linux_status on Linux, $windows_status (morvane-cli.exe)" \
         "and $window_status (morvane.exe) on Windows" >&2
    failed=1
  fi
done

list() { (cd "$1" && find . -type f ! -name '*.log' | sort); }
for windows in "$out/windows" "$out/window"; do
  if [ "$(list "$out/linux")" != "$(list "$windows")" ]; then
    echo "compare: the Linux run and $windows wrote different sets of files:" >&2
    diff <(list "$out/linux") <(list "$windows") >&2 || true
    failed=1
  fi
  while IFS= read -r file; do
    cmp "$out/linux/$file" "$windows/$file" >&2 || failed=1
  done < <(list "$out/linux")
done

written=$(list "$out/linux" | wc -l)
if [ "$failed" -ne 0 ]; then exit 1; fi
echo "compare: ${#sources[@]} sources, $written outputs byte-identical from morvane-cli on Linux and from" \
     "morvane-cli.exe and morvane.exe on Windows"
