#!/usr/bin/env bash
# Checks manual pages as man shows them: each names its encoding (UTF-8) on its first line and
# renders without a groff warning, and a Japanese page (one under a folder named ja) reads as
# Japanese is typeset at 80 columns: no space after 。 or 、 nor between two Japanese characters,
# no line broken inside 「…」 or between a number and its counter, and no hyphenated word split
# across lines. Pages may be gzip-compressed.
# Usage: tools/check-man-pages.sh PAGE...   (CTest runs it on the pages the build generates)
set -euo pipefail

failed=0
for page in "$@"; do
  if [[ "$page" == *.gz ]]; then source_text=$(zcat -- "$page"); else source_text=$(cat -- "$page"); fi
  # The page names its encoding on its first line, for groff run without -K in any locale.
  if [[ "$(head -n 1 <<<"$source_text")" != *"coding: UTF-8"* ]]; then
    echo "check-man-pages: $page: the first line does not say coding: UTF-8" >&2
    failed=1
  fi
  report=$(groff -ww -z -man -Kutf8 -Tutf8 <<<"$source_text" 2>&1) || true
  if [ -n "$report" ]; then
    echo "check-man-pages: $page: $report" >&2
    failed=1
  fi
  [[ "$page" == */ja/* ]] || continue
  # As man-db shows a page with MANWIDTH=80.
  rendered=$(groff -mtty-char -mandoc -Kutf8 -Tutf8 -rLL=78n -P-cbou <<<"$source_text" 2>/dev/null)
  report=$(perl -CSD -Mutf8 -ne '
    BEGIN { $j = qr/[\p{Han}\p{Hiragana}\p{Katakana}\x{30FC}\x{3000}-\x{303F}\x{FF01}-\x{FF65}]/; $open = 0 }
    chomp;
    print "$.: a space after 。 or 、: $_\n" if /[。、] /;
    print "$.: a space between Japanese characters: $_\n" if /$j $j/;
    print "$.: a line broken inside 「…」: $previous\n" if $open > 0 && $. > 1;
    print "$.: a number parted from its counter: $previous\n"
      if defined $previous && $previous =~ /[0-9A-Za-z]$/ && /^\s*(個|回|行|つ|件|バイト|番目|ピクセル)/;
    print "$.: a hyphenated word split: $previous\n"
      if defined $previous && $previous =~ /[A-Za-z][-\x{2010}]$/ && /^\s*[a-z]/;
    $open += () = /「/g;
    $open -= () = /」/g;
    $open = 0 if $open < 0;
    $previous = $_;
  ' <<<"$rendered")
  if [ -n "$report" ]; then
    echo "check-man-pages: $page as man shows it at 80 columns:" >&2
    echo "$report" >&2
    failed=1
  fi
done
exit "$failed"
