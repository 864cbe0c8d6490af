#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the desktop.
# Without a display it can open, it starts the program on a virtual display
# (Xvfb) instead, saves a screenshot of the window and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build
program=build/src/app/quorvin

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  exec "$program"
fi
if [ -n "${WAYLAND_DISPLAY:-}" ] && [ -S "${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/$WAYLAND_DISPLAY" ]; then
  QT_QPA_PLATFORM=wayland exec "$program"
fi

echo "run: no display to open (DISPLAY=${DISPLAY:-unset}, WAYLAND_DISPLAY=${WAYLAND_DISPLAY:-unset})." >&2
echo "run: starting Quorvin!! on a virtual display (Xvfb) instead." >&2
work=$(mktemp -d)
xvfb_pid="" program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display number itself and writes it to the file;
# -noreset, or the server resets when xdotool's search ends and drops the
# program while it is still connecting.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "run: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY

"$program" &
program_pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Quorvin!!$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || { echo "run: the program ended at once" >&2; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "run: the program's window did not appear" >&2; exit 1; }
sleep 1  # let it draw its first picture
shot="$PWD/build/quorvin-screenshot.png"
/usr/bin/import -window "$window" "$shot"
echo "run: screenshot of the window: $shot"

if [ -t 0 ]; then
  echo "run: Quorvin!! keeps running on the virtual display $DISPLAY; press Ctrl+C to end it."
  wait "$program_pid" || true
  program_pid=""
else
  echo "run: no terminal to wait on; ending the program."
fi
