#!/bin/sh
# nkf --guess on the encoding table of test_encoding_table (or of another test
# that writes its samples the same way, test_short_encoding_table), for
# comparison with the program's own detector (which that test scores).
# Short samples are also counted per length band (2-8, 9-20, 21-40 bytes).
# Usage: bench/nkf_encoding_score.sh [build-dir] [test]   (needs nkf installed)
set -eu
build=${1:-build}
test=${2:-test_encoding_table}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
QT_QPA_PLATFORM=offscreen QUORVIN_ENCODING_TABLE_DIR="$dir" \
  "$build/tests/platform/text/$test" >/dev/null 2>&1 || true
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
  size=$(wc -c <"$file")
  if [ "$size" -le 8 ]; then band=2-8; elif [ "$size" -le 20 ]; then band=9-20
  elif [ "$size" -le 40 ]; then band=21-40; else band=longer; fi
  echo "$written $guess $band"
done | awk '{ all[$1]++; key = $1 " " $3; band[key]++; if ($1 == $2) { right[$1]++; bright[key]++ }
              else print "miss: " $1 " read as " $2 }
  END { for (e in all) { printf "%s: %d / %d\n", e, right[e], all[e]; r += right[e]; n += all[e] }
        for (k in band) printf "  %s: %d / %d\n", k, bright[k], band[k]
        printf "all: %d / %d\n", r, n }'
