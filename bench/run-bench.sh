#!/usr/bin/env bash
# Builds the bench preset, runs the JWS timings (median of 5 repetitions) and the peak-memory run
# on a generated figure of 1 million entities, and prints the goals' ratios. In process, for
# profiling; the headline is whole processes, bench/run-limits.sh.
# Usage: bench/run-bench.sh [repetitions]   (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions="${1:-5}"

bash tools/install-deps.sh build
cmake --preset bench >/dev/null
cmake --build --preset bench -j 4

bin=build/bench/bin
results=build/bench/jws_bench.csv
uptime
"$bin/jws_bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_out="$results" --benchmark_out_format=csv

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/make-jws-figure" 1000000 600 "$work/figure.jws"
echo "== peak memory and cold time of one load, stamp and save (1 million entities), three runs"
for run in 1 2 3; do "$bin/jws-peak-memory" "$work/figure.jws" "$work/out.jws"; done

echo "== goals (median real time)"
awk -F, '
  /_median"/ { gsub(/"/, "", $1); sub(/\/real_time_median/, "", $1); t[$1] = $3; per[$1] = $13 }
  END {
    copy = t["PlainCopy/1000000"]; all = t["LoadStampSave/1000000"]
    printf "load + stamp + save of 1 million entities: %.0f ms, plain copy %.0f ms: %.2f x (goal: at most 2)\n", all, copy, all / copy
    printf "stamped copy of 1 million entities: %.0f ms: %.2f x the plain copy\n", t["StampedCopy/1000000"], t["StampedCopy/1000000"] / copy
    printf "per entity, load + stamp + save: %.0f ns (1 thousand), %.0f ns (100 thousand), %.0f ns (1 million)\n",
      per["LoadStampSave/1000"] * 1e9, per["LoadStampSave/100000"] * 1e9, per["LoadStampSave/1000000"] * 1e9
  }' "$results"
