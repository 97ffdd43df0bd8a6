#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on its seeds: the
# corpus in fuzz/corpus/<target>/ and, for a target named fuzz_<area>_..., the regression
# fixtures in tests/data/<area>_regressions/. Every target runs even when an earlier one failed;
# the script fails when any target crashed, hung (10 s for one input), leaked or went past its
# memory limits. The failing input is kept in build/fuzz/artifacts/<target>/ (make it a
# regression fixture) and the end of the target's log is printed; full logs are in
# build/fuzz/logs/.
# Usage: tools/run-fuzz.sh [seconds per target] [target ...]   (default: 60, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8  # the checks read and write UTF-8 the same way whatever the caller's locale
seconds="${1:-60}"
[ $# -gt 0 ] && shift

bash tools/install-deps.sh build
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

shopt -s nullglob
targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do targets+=("build/fuzz/bin/$name"); done
else
  targets=(build/fuzz/bin/fuzz_*)
fi
[ ${#targets[@]} -gt 0 ] || { echo "run-fuzz: no fuzz targets were built" >&2; exit 1; }

mkdir -p build/fuzz/logs
failed=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  area=${name#fuzz_}
  area=${area%%_*}
  artifacts="build/fuzz/artifacts/$name"
  log="build/fuzz/logs/$name.log"
  mkdir -p "$artifacts"
  work=$(mktemp -d)
  args=("$work")
  [ -d "fuzz/corpus/$name" ] && args+=("fuzz/corpus/$name")
  [ -d "tests/data/${area}_regressions" ] && args+=("tests/data/${area}_regressions")
  limits=(-max_len=262144 -rss_limit_mb=2048 -malloc_limit_mb=512)
  # A DOS figure of texts that all name one long pooled text takes texts x length in memory:
  # 786 KB of them took 3.9 GB. The inputs may be as long as that file, and the limits are low
  # enough to catch any figure far beyond the memory budget of its file (4 x 1 MiB + 1 MiB):
  # within it, no block (the saved figure's buffer is the largest) comes near 32 MB, and the
  # process stays near 500 MB (mostly freed blocks held by AddressSanitizer); the seed
  # shared-text.jwk needs one byte changed to make 36 MB of copies.
  case "$name" in
    fuzz_jwk_*) limits=(-max_len=1048576 -rss_limit_mb=1024 -malloc_limit_mb=32) ;;
  esac
  echo "== $name for ${seconds}s (seeds: ${args[*]:1}; ${limits[*]})"
  status=0
  "$target" -max_total_time="$seconds" -timeout=10 "${limits[@]}" \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "${args[@]}" >"$log" 2>&1 || status=$?
  rm -rf "$work"
  if [ "$status" -eq 0 ]; then
    tail -n 12 "$log"
  else
    tail -n 60 "$log"
    echo "!! $name failed (exit status $status); input kept in $artifacts/"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "run-fuzz: failed targets: ${failed[*]}" >&2
  exit 1
fi
echo "run-fuzz: ${#targets[@]} targets ran clean for ${seconds}s each"
