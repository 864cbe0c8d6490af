#!/usr/bin/env bash
# Steps through 12-megapixel JPEGs in Quorvin!!, qimgv and eog, each alone on
# an Xvfb display of 1920 x 1080 in a window of 1280 x 900, and prints for each
# the median time from the key to the next picture on screen (polled from
# outside by x_step_timer). One step every PAUSE ms, as a user paging through.
# Usage: bench/viewers_side_by_side.sh [BUILD_DIR [COUNT [PAUSE]]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
# On a display of its own (1920 x 1080), started as the tests start theirs.
if [ -z "${QUORVIN_OWN_DISPLAY:-}" ]; then
  QUORVIN_OWN_DISPLAY=1 exec "$build/tests/support/xvfb/with_xvfb" --screen 1920x1080x24 "bench/viewers_side_by_side.sh" "$@"
fi
count=${2:-30}
pause=${3:-300}
work=$(mktemp -d)
trap 'kill ${viewer:-} 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/c/photos" "$work/config/quorvin/dosdevices"
QT_QPA_PLATFORM=offscreen "$build/bench/make_photos" "$work/c/photos" "$count"
ln -s "$work/c" "$work/config/quorvin/dosdevices/c:"
# All files listed, no fitting, mode M on a 1280 x 900 window at the top left.
printf '[Main]\nPosM=0,0,19200,13500\n[View]\nMode=0\n[Pattern]\nMode=1\n' > "$work/config/quorvin/Quorvin.INI"

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"

# run NAME KEY X Y COMMAND...: starts the viewer, sizes its window, times the steps.
run() {
  local name=$1 key=$2 x=$3 y=$4
  shift 4
  (cd "$work/c/photos" && exec "$@") >/dev/null 2>&1 &
  viewer=$!
  local window=""
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --pid "$viewer" 2>/dev/null | tail -1) && [ -n "$window" ] && break
    sleep 0.05
  done
  xdotool windowmove "$window" 0 0 windowsize "$window" 1280 900 windowfocus "$window" 2>/dev/null || true
  sleep 2
  echo "$name: $("$build/bench/x_step_timer" "$key" $((count - 2)) "$pause" "$x" "$y" 40 40 | tail -1)"
  kill "$viewer" 2>/dev/null; wait "$viewer" 2>/dev/null || true
  viewer=""
}
# Quorvin!!: the picture pane starts at x = 143 px; the file list has the focus.
run "Quorvin!!" Down 600 400 "$build/src/app/quorvin"
run qimgv Right 620 430 qimgv "$work/c/photos/p000.jpg"
run eog Right 620 430 eog "$work/c/photos/p000.jpg"
