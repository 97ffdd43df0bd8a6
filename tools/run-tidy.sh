#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over every translation unit of the ci preset's compile
# database: the project's own sources, tests, tools, benchmarks and fuzz targets, and the headers
# they include from this tree (not the generated ones in build/); then the sources only the Windows
# build compiles (the Win32 window, the GDI painter, the Windows platform calls, their tests and the
# screenshot program), from the MinGW build's database, analysed for the MinGW target with MinGW's
# own headers. Any finding fails (CI runs it). Usage: tools/run-tidy.sh [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8  # the checks read and write UTF-8 the same way whatever the caller's locale
bash tools/install-deps.sh build lint windows
root=$(pwd)
cmake --preset ci >/dev/null
# Generated sources (moc, ui, version headers) must exist before they can be analysed around.
cmake --build --preset ci -j "${1:-4}" >/dev/null
run-clang-tidy-14 -p build/ci -quiet -j "${1:-4}" \
  -header-filter="^${root}/(src|tests|tools|bench|fuzz)/" \
  "^${root}/(src|tests|tools|bench|fuzz)/" >build/ci/tidy.log 2>&1 || status=$?
if [ "${status:-0}" -ne 0 ] || grep -q "warning:\|error:" build/ci/tidy.log; then
  grep -E "(warning|error):" -A3 build/ci/tidy.log | head -200
  echo "run-tidy: findings above (full log: build/ci/tidy.log)" >&2
  exit 1
fi
linux_files=$(grep -c '^clang-tidy' build/ci/tidy.log || true)

# Configuring is enough: the Windows sources include no generated file.
cmake --preset windows >/dev/null
mingw=$(x86_64-w64-mingw32-g++-posix -print-file-name=include)  # GCC's own, beside its C++ headers
mingw_args=(--target=x86_64-w64-mingw32 -nostdlibinc -nostdinc++ "-isystem$mingw/c++"
            "-isystem$mingw/c++/x86_64-w64-mingw32" "-isystem$mingw/c++/backward"
            -isystem/usr/x86_64-w64-mingw32/include)
# Off for these sources only: the Win32 API's handles are pointer types whose own constness is the
# one meant (const HWND), and its messages carry handles and pointers in integers (LPARAM).
run-clang-tidy-14 -p build/windows -quiet -j "${1:-4}" \
  -checks=-misc-misplaced-const,-performance-no-int-to-ptr \
  "${mingw_args[@]/#/-extra-arg=}" \
  -header-filter="^${root}/(src|tests|tools)/" \
  "^${root}/(src/win32|src/drawing_gdi|src/platform/platform_windows|tests/win32|tools/win32)[^ ]*\.cpp$" \
  >build/windows/tidy.log 2>&1 || status=$?
if [ "${status:-0}" -ne 0 ] || grep -q "warning:\|error:" build/windows/tidy.log; then
  grep -E "(warning|error):" -A3 build/windows/tidy.log | head -200
  echo "run-tidy: findings above in the Windows sources (full log: build/windows/tidy.log)" >&2
  exit 1
fi
windows_files=$(grep -c '^clang-tidy' build/windows/tidy.log || true)
echo "run-tidy: no findings in ${linux_files} files of the Linux build and ${windows_files} of the Windows build"
