#!/usr/bin/env bash
# Times morvane-thumbnailer (release build) as a file manager runs it, one process per picture:
# the examples, the shared sample figures when they are there (../shared/samples/), and generated
# figures of 10 thousand to 1 million entities, which show the drawing's bound on work. Prints the
# median and the slowest of five runs per file and the peak memory of one run.
# Usage: tools/time-thumbnails.sh [SIZE]   (default 256)
set -euo pipefail
cd "$(dirname "$0")/.."
size="${1:-256}"

bash tools/install-deps.sh build timing
cmake --preset release >/dev/null
cmake --build --preset release --target morvane-thumbnailer make-jws-figure >/dev/null
bin=build/release/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=(examples/*.jws examples/*.jwk)
for folder in ../shared/samples/figures ../shared/samples/real; do
  [ -d "$folder" ] && for f in "$folder"/*; do case "$f" in *.jws | *.JWS) files+=("$f") ;; esac; done
done
for entities in 10000 100000 1000000; do
  "$bin/make-jws-figure" "$entities" 600 "$work/generated-$entities.jws" >/dev/null
  files+=("$work/generated-$entities.jws")
done

printf '%-48s %10s %10s %10s\n' file "median ms" "max ms" "peak MB"
for f in "${files[@]}"; do
  times=()
  for run in 1 2 3 4 5; do
    start=$(date +%s%N)
    "$bin/morvane-thumbnailer" -s "$size" "$f" "$work/out.png" 2>/dev/null
    times+=($((($(date +%s%N) - start) / 1000000)))
  done
  peak=$( { /usr/bin/time -f %M "$bin/morvane-thumbnailer" -s "$size" "$f" "$work/out.png" 2>&1 >/dev/null; } | tail -1)
  sorted=$(printf '%s\n' "${times[@]}" | sort -n)
  printf '%-48s %10s %10s %10s\n' "$(basename "$f")" "$(sed -n 3p <<<"$sorted")" "$(tail -1 <<<"$sorted")" \
    "$((peak / 1024))"
done
