#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, and only when one is missing. build includes acl
# and attr, whose setfacl and setfattr the tests of what a replaced file keeps use.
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

# The packages of one group.
group_packages() {
  case "$1" in
    build)
      packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
                acl attr qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic clang libclang-rt-14-dev
                libtsan2) ;;
    locale)
      packages=(locales) ;;
    shells)
      packages=(bash zsh) ;;
    windows)
      packages=(g++-mingw-w64-x86-64-posix wine64 fonts-wine googletest xvfb xauth imagemagick locales) ;;
    release)
      packages=(zip) ;;
    screenshot)
      packages=(xvfb xauth imagemagick openbox) ;;
    lint)
      packages=(clang-format-14 clang-tidy-14 git) ;;
    package)
      packages=(dpkg-dev desktop-file-utils shared-mime-info man-db groff-base file lintian) ;;
    icons)
      packages=(librsvg2-bin imagemagick) ;;
    coverage)
      packages=(gcovr) ;;
    timing)
      packages=(time) ;;
    *) echo "install-deps: unknown group '$1'" >&2; exit 2 ;;
  esac
}
for group in "${groups[@]}"; do group_packages "$group"; done  # an unknown group fails before anything is installed

if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
# apt's and dpkg's own output (hundreds of lines per group, and debconf's notes on what it cannot
# ask without a terminal) goes to a log that is shown only when the command fails; instead one
# line says what a group installs and one what came of it.
quietly() {
  local log status=0
  log=$(mktemp)
  "$@" >"$log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$log" >&2; echo "install-deps: '$*' failed (exit status $status)" >&2; }
  rm -f "$log"
  return "$status"
}
installed() { dpkg-query -W -f='${db:Status-Abbrev}\n' 2>/dev/null | grep -c '^ii' || true; }
updated=
for group in "${groups[@]}"; do
  group_packages "$group"
  missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || continue
  if [ -z "$updated" ]; then
    echo "install-deps: updating the package lists (apt-get update)"
    quietly $SUDO apt-get update
    updated=yes
  fi
  echo "install-deps: $group: installing ${missing[*]} (with their dependencies)"
  before=$(installed) started=$SECONDS
  quietly $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
  added=$(($(installed) - before))
  echo "install-deps: $group: $added package$([ "$added" -eq 1 ] || echo s) installed in $((SECONDS - started)) s"
done

# Generates a locale (e.g. ja_JP) unless the system has it already.
ensure_locale() {
  locale -a 2>/dev/null | grep -qi "^$1\.utf-\?8\$" && return 0
  $SUDO sed -i "s/^# *\($1\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
  grep -q "^$1.UTF-8 UTF-8" /etc/locale.gen || echo "$1.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  echo "install-deps: generating the locale $1.UTF-8"
  quietly $SUDO locale-gen
}
if [[ " ${groups[*]} " == *" locale "* ]]; then ensure_locale de_DE; fi
# Wine needs a Japanese locale for Japanese file names, and the tests an English one for its
# user interface language (tools/wine-environment.sh).
if [[ " ${groups[*]} " == *" windows "* ]]; then
  ensure_locale ja_JP
  ensure_locale en_US
fi
