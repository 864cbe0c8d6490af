#!/usr/bin/env bash
# Runs a command on an Xvfb display of its own, the display number picked by
# Xvfb itself (-displayfd), so parallel runs never collide. A display that
# does not start is a failure, never a skip.
set -uo pipefail
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break  # it ended without a display
  sleep 0.1
done
if ! [ -s "$work/display" ]; then
  echo "with_xvfb: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$(cat "$work/display")" "$@"
