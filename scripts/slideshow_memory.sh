#!/usr/bin/env bash
# Memory over a long media slide show: builds bench/slideshow_memory and runs
# it (the automatic mode repeating over the sample media files every 0.1 s).
# It prints the resident size after the first full pass and every minute and
# fails when the size at the end is more than 50 MB above the first pass.
# Usage: scripts/slideshow_memory.sh [MINUTES [all|wav|midi|avi] [DIR]]
#   (default 10 minutes, all kinds, build folder build)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
kind=${2:-all}
dir=${3:-build}
scripts/setup.sh
scripts/build.sh "$dir"
QT_QPA_PLATFORM=offscreen "$dir/bench/slideshow_memory" "$minutes" "$kind" 2> >(grep -v -e '^ALSA lib' -e '^AL lib' >&2)
