#!/usr/bin/env bash
# Checks that Morvane installs like a desktop program: makes the .deb (tools/make-deb.sh, which
# also runs lintian), then checks that the package and `cmake --install` give the same tree of
# expected files, that the desktop entry validates, the manual pages render without a warning and
# the Japanese ones are typeset for Japanese (tools/check-man-pages.sh), the file types compile
# with their magic, the committed icons are those the SVG renders to, and that the unpacked
# programs run: `morvane-cli --version`, a conversion by each program, a --preview picture
# through the installed picture module and a picture of each example by the thumbnailer its
# entry names.
# Usage: tools/check-packaging.sh
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8  # the checks read and write UTF-8 the same way whatever the caller's locale

bash tools/install-deps.sh build package icons
bash tools/make-deb.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/deb/CMakeCache.txt)
deb="dist/morvane_${version}_$(dpkg --print-architecture).deb"
id=io.github.morvane.Morvane

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "check-packaging: $*" >&2; failed=1; }

expected="$scratch/expected"
{
  echo usr/bin/morvane
  echo usr/bin/morvane-cli
  echo usr/bin/morvane-thumbnailer
  echo "usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/morvane/morvane-picture.so"
  echo "usr/share/applications/$id.desktop"
  echo usr/share/bash-completion/completions/morvane-cli
  echo usr/share/zsh/vendor-completions/_morvane-cli
  for f in README.ja.md README.md changelog.gz copyright docs/main-window.png docs/door-thumbnail.png \
    docs/window-thumbnail.png; do echo "usr/share/doc/morvane/$f"; done
  for size in 16 22 24 32 48 64 128 256; do echo "usr/share/icons/hicolor/${size}x$size/apps/$id.png"; done
  echo "usr/share/icons/hicolor/scalable/apps/$id.svg"
  for folder in man1 ja/man1; do
    echo "usr/share/man/$folder/morvane-cli.1.gz"
    echo "usr/share/man/$folder/morvane.1.gz"
    echo "usr/share/man/$folder/morvane-thumbnailer.1.gz"
  done
  echo "usr/share/mime/packages/$id.xml"
  echo "usr/share/thumbnailers/$id.thumbnailer"
} | LC_ALL=C sort >"$expected"
files() { (cd "$1" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort); }

root="$scratch/deb"
dpkg-deb -x "$deb" "$root"
diff -u "$expected" <(files "$root") >&2 || fail "the package's files are not the expected ones"
cmake --install build/deb --prefix "$scratch/install/usr" >/dev/null
diff -u <(files "$root") <(files "$scratch/install") >&2 || fail "cmake --install gives another tree than the package"

desktop="$root/usr/share/applications/$id.desktop"
report=$(desktop-file-validate "$desktop" 2>&1) || true
[ -z "$report" ] || fail "desktop-file-validate: $report"

bash tools/check-man-pages.sh "$root"/usr/share/man/man1/*.gz "$root"/usr/share/man/ja/man1/*.gz ||
  fail "the manual pages do not render as they should"

mkdir -p "$scratch/data"
mime="$scratch/data/mime"
cp -r "$root/usr/share/mime" "$mime"
report=$(XDG_DATA_DIRS="$scratch/data" update-mime-database "$mime" 2>&1) || fail "update-mime-database failed"
[ -z "$report" ] || fail "update-mime-database: $report"
for type in x-jww-figure:JwsData:jws x-jwcad-dos-figure:'jw_cad(c)sym':jwk; do
  IFS=: read -r name magic extension <<<"$type"
  grep -q "application/$name:\*\.$extension\$" "$mime/globs2" || fail "no *.$extension glob for $name"
  grep -aqF "$magic" "$mime/magic" || fail "no magic \"$magic\" for $name"
  grep -q "application/$name;" "$desktop" || fail "the desktop entry does not open $name"
done

# The committed icons hold the pixels the SVG renders to, layer by layer; their bytes may differ
# with the converters' versions (Debian 12's ImageMagick 6.9.11.60+dfsg-1.6+deb12u17 stores the
# 256-pixel layer of an .ico uncompressed, where the one that made the committed file stored it
# as PNG).
bash tools/render-icons.sh "$scratch/icons" >/dev/null
pixels() { identify -format '%wx%h ' "$1" && convert "$1" rgba:- | md5sum; }
for file in packaging/icons/morvane-*.png packaging/icons/morvane.ico; do
  [ "$(pixels "$file")" = "$(pixels "$scratch/icons/$(basename "$file")")" ] ||
    fail "$file is not what morvane.svg renders to (run tools/render-icons.sh)"
done
for png in "$root"/usr/share/icons/hicolor/*/apps/*.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file -b "$png" | grep -q "PNG image data, ${size/x/ x }," || fail "${png#"$root"/} is not $size"
done

# The unpacked programs on the system's libraries, in a home of their own.
work="$scratch/work"
mkdir -p "$work/out" "$work/home"
cp examples/door-v420.jws examples/window.jwk "$work/"
shown=$("$root/usr/bin/morvane-cli" --version)
[ "$shown" = "morvane-cli $version" ] || fail "morvane-cli --version says \"$shown\", not \"morvane-cli $version\""
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  "$root/usr/bin/morvane-cli" -q -d "$work/out" "$work/door-v420.jws" "$work/window.jwk" ||
  fail "the unpacked morvane-cli did not convert the examples"
{ [ -f "$work/out/door-v420.jws" ] && [ -f "$work/out/window.JWS" ]; } || fail "morvane-cli wrote no results"
# --preview finds the picture module in the package's private library folder, and says nothing
# when all goes well, with no runtime folder set (as for root or a service) too.
env -u QT_QPA_PLATFORM -u DISPLAY -u XDG_RUNTIME_DIR HOME="$work/home" \
  "$root/usr/bin/morvane-cli" --preview "$work/out/preview.png" --size 64 "$work/window.jwk" 2>"$work/preview.log" ||
  fail "the unpacked morvane-cli --preview failed: $(cat "$work/preview.log")"
[ ! -s "$work/preview.log" ] || fail "the unpacked morvane-cli --preview wrote: $(cat "$work/preview.log")"
file -b "$work/out/preview.png" | grep -q "PNG image data, 64 x 64," || fail "no 64-pixel picture from morvane-cli --preview"
# Command-line mode of the window: the default destination is the desktop folder of this home.
# (Without one it would ask before writing beside the source; a timeout keeps a question from
# holding CI.)
mkdir -p "$work/home/Desktop"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home" QT_QPA_PLATFORM=offscreen \
  timeout 60 "$root/usr/bin/morvane" "$work/door-v420.jws" 2>"$work/morvane.log" ||
  fail "the unpacked morvane failed in command-line mode: $(cat "$work/morvane.log")"
[ -f "$work/home/Desktop/door-v420.jws" ] || fail "the unpacked morvane did not convert in command-line mode"

# The thumbnailer as a file manager runs it: the command of its entry, for both file types, with
# no display and no Qt variable in its environment; nor a runtime folder, which a file manager
# started outside a desktop session may lack. It writes nothing to standard error then.
thumbnailer="$root/usr/share/thumbnailers/$id.thumbnailer"
grep -qx 'Exec=morvane-thumbnailer -s %s %i %o' "$thumbnailer" || fail "$id.thumbnailer has another Exec line"
grep -qx 'TryExec=morvane-thumbnailer' "$thumbnailer" || fail "$id.thumbnailer has no TryExec line"
grep -qx 'MimeType=application/x-jww-figure;application/x-jwcad-dos-figure;' "$thumbnailer" ||
  fail "$id.thumbnailer is not for the two figure file types"
for figure in door-v420.jws window.jwk; do
  env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR HOME="$work/home" \
    timeout 60 "$root/usr/bin/morvane-thumbnailer" -s 128 "$work/$figure" "$work/out/$figure.png" 2>"$work/thumbnailer.log" ||
    fail "the unpacked morvane-thumbnailer failed on $figure: $(cat "$work/thumbnailer.log")"
  [ ! -s "$work/thumbnailer.log" ] || fail "the unpacked morvane-thumbnailer wrote on $figure: $(cat "$work/thumbnailer.log")"
  file -b "$work/out/$figure.png" | grep -q "PNG image data, 128 x 128," || fail "no 128-pixel picture of $figure"
done

if [ "$failed" -ne 0 ]; then exit 1; fi
echo "check-packaging: $deb: $(wc -l <"$expected") files as expected, same as cmake --install; desktop entry," \
  "manual pages, file types, thumbnailer entry and icons check out; the unpacked programs run"
