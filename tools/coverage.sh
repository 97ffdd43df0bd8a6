#!/usr/bin/env bash
# Builds the test suite with coverage (preset coverage), runs every test, and writes what the
# tests reach of the code in src/: an HTML report with every line marked, and a text summary per
# file and per layer. Nothing in CI depends on the figures; they show where tests are missing.
# Usage: tools/coverage.sh   (report in build/coverage/report/index.html, summary in
#        build/coverage/summary.txt)
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8  # the checks read and write UTF-8 the same way whatever the caller's locale

bash tools/install-deps.sh build locale shells coverage
cmake --preset coverage >/dev/null
find build/coverage -name '*.gcda' -delete 2>/dev/null || true
cmake --build --preset coverage
QT_QPA_PLATFORM=offscreen ctest --preset coverage

out=build/coverage/report
rm -rf "$out"
mkdir -p "$out"
# Only the product's own code: tests, tools and generated files are not what is measured. The
# counters are updated atomically (-fprofile-update=atomic in the preset): code run on several
# threads at once lost updates before and showed negative counts, which gcov's output cannot be
# read with, so a count gcovr cannot read fails the report.
common=(--root . --object-directory build/coverage --filter 'src/' --exclude '.*_autogen/.*'
        --exclude-unreachable-branches --exclude-throw-branches)
# CMake's compiler check leaves coverage data of its own behind.
find build/coverage/CMakeFiles -name '*.gc*' -delete
gcovr "${common[@]}" --html-details "$out/index.html" --html-title "Morvane test coverage"
gcovr "${common[@]}" --txt build/coverage/summary.txt

# One line per layer: the share of its lines the tests run.
{
  echo
  echo "Lines covered per layer:"
  gcovr "${common[@]}" --json-summary build/coverage/summary.json >/dev/null
  python3 - build/coverage/summary.json <<'PY'
import json, sys, collections
data = json.load(open(sys.argv[1]))
layers = collections.OrderedDict()
for f in data["files"]:
    parts = f["filename"].split("/")
    layer = parts[1] if len(parts) > 1 and parts[0] == "src" else parts[0]
    total, covered = layers.get(layer, (0, 0))
    layers[layer] = (total + f["line_total"], covered + f["line_covered"])
for layer, (total, covered) in sorted(layers.items()):
    share = 100.0 * covered / total if total else 100.0
    print(f"  {layer:10s} {covered:6d} of {total:6d} lines  {share:5.1f} %")
PY
} | tee -a build/coverage/summary.txt
echo "coverage: build/coverage/report/index.html, build/coverage/summary.txt"
