#!/usr/bin/env bash
# Builds the release preset with Debian's build flags (dpkg-buildflags: fortified, stack
# protector, read-only relocations, bind now) into build/deb and makes the Debian package
# dist/morvane_<version>_<arch>.deb with CPack: the programs with their menu entry, icon, file
# types, thumbnailer entry, manual pages and documents, and morvane-cli's picture module. The
# package's Depends come from the libraries the programs and the module link (dpkg-shlibdeps). lintian then looks the package over; the script fails on any error or
# warning it reports.
# Usage: tools/make-deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8  # the checks read and write UTF-8 the same way whatever the caller's locale

bash tools/install-deps.sh build package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
build=build/deb
# Configured for /usr, where the package installs, so that the private library folder is the
# multiarch one (usr/lib/<triplet>/morvane), which is not on the loader's path and calls for no
# ldconfig. Warnings are errors here too: the fortified headers at -O2 warn of what the ci preset's
# build does not see.
cmake --preset release -B "$build" -DCMAKE_INSTALL_PREFIX=/usr -DMORVANE_WARNINGS_AS_ERRORS=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j "${MORVANE_JOBS:-6}" --target morvane morvane-cli morvane-picture morvane-thumbnailer \
  morvane-packaging-files

rm -rf "$build/package"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$build/package"
shopt -s nullglob
debs=("$build"/package/morvane_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "make-deb: expected one .deb in $build/package, found ${#debs[@]}" >&2; exit 1; }
mkdir -p dist
deb="dist/$(basename "${debs[0]}")"
mv "${debs[0]}" "$deb"

dpkg-deb --info "$deb"
echo "== lintian $deb"
lintian --allow-root --display-info --fail-on error,warning "$deb"
echo "make-deb: $deb"
