#!/usr/bin/env bash
# Renders the icon packaging/icons/morvane.svg into the PNG sizes the desktop installs
# (packaging/icons/morvane-<size>.png) and the multi-size Windows icon packaging/icons/morvane.ico.
# The rendered files are committed, so the build needs no converter; run this after changing the
# SVG and commit the results with it.
# Usage: tools/render-icons.sh [output folder]   (default: packaging/icons; tools/check-packaging.sh
#        renders into a scratch folder to see that the committed files are current)
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh icons
icons=packaging/icons
out="${1:-$icons}"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The hicolor sizes of the desktop, and the sizes Windows picks from for lists, title bars,
# the taskbar and Explorer's large views (256 is stored compressed as PNG inside the .ico).
desktop_sizes=(16 22 24 32 48 64 128 256)
windows_sizes=(16 20 24 32 40 48 64 256)

for size in $(printf '%s\n' "${desktop_sizes[@]}" "${windows_sizes[@]}" | sort -nu); do
  rsvg-convert --width "$size" --height "$size" "$icons/morvane.svg" --output "$work/$size.png"
done
for size in "${desktop_sizes[@]}"; do
  cp "$work/$size.png" "$out/morvane-$size.png"
done
layers=()
for size in "${windows_sizes[@]}"; do layers+=("$work/$size.png"); done
convert "${layers[@]}" "$out/morvane.ico"
echo "render-icons: ${#desktop_sizes[@]} PNG sizes and morvane.ico (${windows_sizes[*]}) in $out/"
