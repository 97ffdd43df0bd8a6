#!/usr/bin/env bash
# Whole morvane-cli processes against the I/O limit, in tmpfs (/dev/shm): converting one
# generated figure of 1 thousand to 1 million entities against `dd bs=64K` of the same file,
# into an empty folder and over an existing target, and 2,000 small figures against `cp -r`
# (with the default number of jobs, and one file after another).
# pair-timer runs the two commands in alternating pairs and reports the median of the ratios.
# The full road (a figure the stamped copy refuses) is timed the same way at 1 million entities,
# and the peak memory (/usr/bin/time -v) of both roads is measured there. Then two libraries of
# figure files with block definitions no insertion reaches: 300 generated ones, and the genuine
# figures of ../shared/samples/figures repeated to 300 files when that folder is there, converted
# against cp -r and checked (--check) against cat of the same files. See bench/README.md.
# Usage: bench/run-limits.sh [pairs]   (default 21)
#        MORVANE_CLI=path/to/morvane-cli bench/run-limits.sh   times another build of the program
#        MORVANE_CLI_BEFORE=path/to/morvane-cli bench/run-limits.sh   also times this program
#          against that one, side by side, on the 1-million figure and the libraries
set -euo pipefail
cd "$(dirname "$0")/.."
pairs="${1:-21}"

bash tools/install-deps.sh build timing
cmake --preset bench >/dev/null
cmake --build --preset bench -j 4 >/dev/null
bin=$PWD/build/bench/bin
cli=${MORVANE_CLI:-$bin/morvane-cli}
before=${MORVANE_CLI_BEFORE:-}
genuine=${MORVANE_SHARED_FIGURES:-$PWD/../shared/samples/figures}

work=$(mktemp -d -p /dev/shm morvane-limits.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/out" "$work/small" "$work/library"

echo "== machine"
echo "nproc $(nproc); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'); kernel $(uname -r)"
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg); timed: $cli"

sizes=(1000 10000 100000 1000000)
for n in "${sizes[@]}"; do "$bin/make-jws-figure" "$n" 600 "$work/src/fig-$n.jws"; done
# Raw attributes bring texts that the writer's cleaning changes: the stamped copy refuses them.
"$bin/make-jws-figure" 1000000 600 "$work/src/raw-1000000.jws" --raw
"$bin/make-jws-figure" 0 600 "$work/src/empty.jws"
for i in $(seq 1 2000); do "$bin/make-jws-figure" 200 600 "$work/small/fig-$i.jws" --seed "$i"; done
# Like the genuine figure files: a main list of one or two insertions (or of 40 entities), 3 to
# 37 definitions of 10 to 100 entities each, most of which no insertion reaches; versions 351,
# 600 and 700.
versions=(351 600 700)
for i in $(seq 1 300); do
  entities=$((i % 3 == 0 ? 1 : (i % 3 == 1 ? 2 : 40)))
  "$bin/make-jws-figure" "$entities" "${versions[$((i % 3))]}" "$work/library/fig-$i.jws" \
    --unreached $((3 + i % 35)) --seed "$i"
done
if [ -d "$genuine" ]; then
  mkdir -p "$work/genuine"
  i=0
  for round in $(seq 1 60); do
    for f in "$genuine"/*.jws "$genuine"/*.JWS; do
      [ -f "$f" ] || continue
      i=$((i + 1))
      cp "$f" "$work/genuine/fig-$i.jws"
    done
  done
fi
"$bin/jws-copy-survey" "$work/src/fig-1000000.jws" "$work/src/raw-1000000.jws" | head -2
echo "sizes: $(cd "$work/src" && ls -l --block-size=1 ./*.jws | awk '{printf "%s %s B; ", $NF, $5}')"
echo "2,000 small figures: $(du -sb "$work/small" | cut -f1) B"

# One pair-timer run; prints one table row: what, base and test medians, median ratio (range).
row() {
  local what=$1
  shift
  local result
  result=$("$bin/pair-timer" --runs "$pairs" "$@" | grep '^RESULT')
  echo "$what $result" | awk '{
    for (i = 2; i <= NF; ++i) { split($i, kv, "="); v[kv[1]] = kv[2] }
    printf "| %s | %.2f ms | %.2f ms | %.2f x (%.2f to %.2f) |\n", $1, v["base_ms"], v["test_ms"], v["ratio"], v["ratio_min"], v["ratio_max"]
  }' | sed 's/_/ /g'
}

echo
echo "== one figure into an empty folder, against dd bs=64K"
echo "| entities | dd | morvane-cli | ratio (range) |"
echo "|---|---|---|---|"
for n in empty "${sizes[@]}"; do
  f=$([ "$n" = empty ] && echo empty || echo "fig-$n")
  row "$n" --prepare-base "rm -f $work/out/*" --prepare-test "rm -f $work/out/*" \
    --base dd "if=$work/src/$f.jws" "of=$work/out/$f.jws" bs=64K status=none \
    --test "$cli" -q -d "$work/out" "$work/src/$f.jws"
done
row "1000000_full_road" --prepare-base "rm -f $work/out/*" --prepare-test "rm -f $work/out/*" \
  --base dd "if=$work/src/raw-1000000.jws" "of=$work/out/raw-1000000.jws" bs=64K status=none \
  --test "$cli" -q -d "$work/out" "$work/src/raw-1000000.jws"

echo
echo "== one figure over an existing target (backup kept), against dd bs=64K over the file"
echo "| entities | dd | morvane-cli | ratio (range) |"
echo "|---|---|---|---|"
for n in "${sizes[@]}"; do
  f="fig-$n"
  row "$n" --prepare-base "rm -f $work/out/*; cp $work/src/$f.jws $work/out/$f.jws" \
    --prepare-test "rm -f $work/out/*; cp $work/src/$f.jws $work/out/$f.jws" \
    --base dd "if=$work/src/$f.jws" "of=$work/out/$f.jws" bs=64K status=none \
    --test "$cli" -q -d "$work/out" "$work/src/$f.jws"
done

echo
echo "== 2,000 small figures (200 entities each) into an empty folder, against cp -r"
echo "| files | cp -r | morvane-cli | ratio (range) |"
echo "|---|---|---|---|"
row "2000" --prepare-base "rm -rf $work/copy" --prepare-test "rm -rf $work/copy; mkdir $work/copy" \
  --base cp -r "$work/small" "$work/copy" \
  --test "$cli" -q -d "$work/copy" "$work"/small/*.jws
# One file after another, as the window's run converts them (without its pause before each file).
row "2000_-j_1" --prepare-base "rm -rf $work/copy" --prepare-test "rm -rf $work/copy; mkdir $work/copy" \
  --base cp -r "$work/small" "$work/copy" \
  --test "$cli" -q -j 1 -d "$work/copy" "$work"/small/*.jws

echo
echo "== libraries of 300 figure files with unreached block definitions (default jobs)"
echo "| library, against | yardstick | morvane-cli | ratio (range) |"
echo "|---|---|---|---|"
for library in library genuine; do
  [ -d "$work/$library" ] || continue
  echo "$library: $(ls "$work/$library" | wc -l) files, $(du -sb "$work/$library" | cut -f1) B" >&2
  row "${library}_converted,_cp_-r" --prepare-base "rm -rf $work/copy" --prepare-test "rm -rf $work/copy; mkdir $work/copy" \
    --base cp -r "$work/$library" "$work/copy" \
    --test "$cli" -q -d "$work/copy" "$work/$library"/*.jws
  # Not stamped yet: --check exits with 1.
  row "${library}_--check,_cat" --test-status 1 --base cat "$work/$library"/*.jws \
    --test "$cli" -q --check "$work/$library"/*.jws
done

if [ -n "$before" ]; then
  echo
  echo "== this program against $before, side by side (before / now)"
  echo "| case | before | now | ratio (range) |"
  echo "|---|---|---|---|"
  row "1000000_into_an_empty_folder" --prepare-base "rm -f $work/out/*" --prepare-test "rm -f $work/out/*" \
    --base "$before" -q -d "$work/out" "$work/src/fig-1000000.jws" \
    --test "$cli" -q -d "$work/out" "$work/src/fig-1000000.jws"
  row "1000000_full_road" --prepare-base "rm -f $work/out/*" --prepare-test "rm -f $work/out/*" \
    --base "$before" -q -d "$work/out" "$work/src/raw-1000000.jws" \
    --test "$cli" -q -d "$work/out" "$work/src/raw-1000000.jws"
  for library in library genuine; do
    [ -d "$work/$library" ] || continue
    row "${library}_convert" --prepare-base "rm -rf $work/copy; mkdir $work/copy" \
      --prepare-test "rm -rf $work/copy; mkdir $work/copy" \
      --base "$before" -q -d "$work/copy" "$work/$library"/*.jws \
      --test "$cli" -q -d "$work/copy" "$work/$library"/*.jws
  done
fi

echo
echo "== peak memory at 1 million entities (/usr/bin/time -v)"
for f in fig-1000000 raw-1000000; do
  rm -f "$work/out/"*
  rss=$(/usr/bin/time -v "$cli" -q -d "$work/out" "$work/src/$f.jws" 2>&1 | awk -F': ' '/Maximum resident/ {print $2}')
  size=$(stat -c %s "$work/src/$f.jws")
  road=$([ "$f" = fig-1000000 ] && echo "plain figure (the stamped copy applies)" || echo "raw figure (the copy refuses: full road)")
  awk -v r="$rss" -v s="$size" -v road="$road" \
    'BEGIN { printf "%s: peak RSS %.1f MiB, %.2f x the file (%.1f MiB)\n", road, r / 1024, r * 1024 / s, s / 1048576 }'
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
