#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, and only when one is missing.
# Usage: tools/install-deps.sh [build] [windows] [screenshot]   (default: build)
set -euo pipefail

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(build)

packages=()
for group in "${groups[@]}"; do
  case "$group" in
    build)
      packages+=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
                 qt6-base-dev fonts-ipafont-gothic clang libclang-rt-14-dev) ;;
    windows)
      packages+=(g++-mingw-w64-x86-64-posix wine64 googletest) ;;
    screenshot)
      packages+=(xvfb xauth imagemagick openbox) ;;
    *) echo "install-deps: unknown group '$group'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
