#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, and only when one is missing.
# Usage: tools/install-deps.sh [build] [locale] [shells] [windows] [screenshot] [release] [lint]
#        [package] [icons] [coverage] [timing]   (default: build)
# locale: a German locale, whose decimal mark is ",", for the tests that prove "." is read anyway.
# shells: zsh, in which the tests load morvane-cli's completion (bash is there already).
# windows: MinGW-w64, Wine with its fonts, a virtual display for the window tests, imagemagick for
# the stand-in icon, and a Japanese locale, without which Wine garbles Japanese file names.
# package: what tools/make-deb.sh and tools/check-packaging.sh use to build and check the .deb.
# icons: the converters tools/render-icons.sh renders the icon with.
# coverage: the report maker of tools/coverage.sh.
# timing: GNU time, for the peak memory tools/time-thumbnails.sh reports.
set -euo pipefail

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(build)

packages=()
for group in "${groups[@]}"; do
  case "$group" in
    build)
      packages+=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
                 qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic clang libclang-rt-14-dev libtsan2) ;;
    locale)
      packages+=(locales) ;;
    shells)
      packages+=(bash zsh) ;;
    windows)
      packages+=(g++-mingw-w64-x86-64-posix wine64 fonts-wine googletest xvfb xauth imagemagick locales) ;;
    release)
      packages+=(zip) ;;
    screenshot)
      packages+=(xvfb xauth imagemagick openbox) ;;
    lint)
      packages+=(clang-format-14 clang-tidy-14) ;;
    package)
      packages+=(dpkg-dev desktop-file-utils shared-mime-info man-db groff-base file lintian) ;;
    icons)
      packages+=(librsvg2-bin imagemagick) ;;
    coverage)
      packages+=(gcovr) ;;
    timing)
      packages+=(time) ;;
    *) echo "install-deps: unknown group '$group'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Generates a locale (e.g. ja_JP) unless the system has it already.
ensure_locale() {
  locale -a 2>/dev/null | grep -qi "^$1\.utf-\?8\$" && return 0
  $SUDO sed -i "s/^# *\($1\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
  grep -q "^$1.UTF-8 UTF-8" /etc/locale.gen || echo "$1.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
}
if [[ " ${groups[*]} " == *" locale "* ]]; then ensure_locale de_DE; fi
# Wine needs a Japanese locale for Japanese file names, and the tests an English one for its
# user interface language (tools/wine-environment.sh).
if [[ " ${groups[*]} " == *" windows "* ]]; then
  ensure_locale ja_JP
  ensure_locale en_US
fi
