#!/bin/sh
# nkf --guess on the encoding table of test_encoding_table, for comparison
# with the program's own detector (which that test scores).
# Usage: bench/nkf_encoding_score.sh [build-dir]   (needs nkf installed)
set -eu
build=${1:-build}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
QT_QPA_PLATFORM=offscreen QUORVIN_ENCODING_TABLE_DIR="$dir" \
  "$build/tests/platform/text/test_encoding_table" >/dev/null 2>&1 || true
for file in "$dir"/*.txt; do
  written=${file##*/}
  written=${written#*-}
  written=${written%.txt}
  guess=$(nkf --guess "$file")
  case $guess in
    Shift_JIS*|CP932*|Windows-31J*) guess=CP932 ;;
    EUC-JP*|eucJP*|CP51932*) guess=EUC-JP ;;
    ISO-2022-JP*) guess=ISO-2022-JP ;;
    UTF-8*) guess=UTF-8 ;;
  esac
  echo "$written $guess"
done | awk '{ all[$1]++; if ($1 == $2) right[$1]++; else print "miss: " $1 " read as " $2 }
  END { for (e in all) { printf "%s: %d / %d\n", e, right[e], all[e]; r += right[e]; n += all[e] }
        printf "all: %d / %d\n", r, n }'
