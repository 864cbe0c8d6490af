#!/usr/bin/env bash
# Shows two hostile pictures in the built program under Xvfb and prints what
# they cost: a real 30000 × 30000 PNG (2.7 MB of one colour, 3.6 GB decoded
# whole) and a progressive JPEG claiming 20000 × 20000 pixels (1.4 KB; its
# coefficients alone would take 1.2 GB). For each: the growth of the resident
# memory while it is shown (sampled every 20 ms), and the CPU time the
# window's thread spent meanwhile against the whole process's; then whether
# a key pressed during the PNG's decode drops it.
# Usage: bench/huge_picture_memory.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
# On a display of its own (1920 x 1080), started as the tests start theirs.
if [ -z "${QUORVIN_OWN_DISPLAY:-}" ]; then
  QUORVIN_OWN_DISPLAY=1 exec "$build/tests/support/xvfb/with_xvfb" --screen 1920x1080x24 "bench/huge_picture_memory.sh" "$@"
fi
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null; rm -rf "$work"' EXIT

python3 - "$work/c" <<'PY'
import os, struct, sys, zlib
root = sys.argv[1]
os.makedirs(root)
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
w = h = 30000
z = zlib.compressobj(9)
row = b'\0' + bytes([200, 100, 50]) * w
idat = b''.join(z.compress(row) for _ in range(h)) + z.flush()
open(f'{root}/b_huge.png', 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + chunk(b'IDAT', idat) + chunk(b'IEND', b''))
open(f'{root}/a.txt', 'w').write('start\n')
open(f'{root}/d.txt', 'w').write('after\n')
PY
# A progressive JPEG of 64 × 64 pixels made by ImageMagick, then made to claim 20000 × 20000.
/usr/bin/convert -size 64x64 plasma: -interlace JPEG "$work/small.jpg"
python3 - "$work/small.jpg" "$work/c/c_bomb.jpg" <<'PY'
import sys
d = bytearray(open(sys.argv[1], 'rb').read()); i = 2
while d[i + 1] != 0xC2: i += 2 + (d[i + 2] << 8 | d[i + 3])
d[i + 5:i + 9] = (20000).to_bytes(2, 'big') * 2
open(sys.argv[2], 'wb').write(d)
PY
mkdir -p "$work/config/quorvin/dosdevices"
ln -s "$work/c" "$work/config/quorvin/dosdevices/c:"
printf '[Pattern]\nMode=1\n[View]\nMode=1\n' > "$work/config/quorvin/Quorvin.INI"

cd "$work/c"
XDG_CONFIG_HOME="$work/config" "$OLDPWD/$build/src/app/quorvin" 2>/dev/null &
pid=$!
for _ in $(seq 100); do xdotool search --pid "$pid" >/dev/null 2>&1 && break; sleep 0.05; done
sleep 1
window=$(xdotool search --pid "$pid" | tail -1)

rss() { awk '/VmRSS/ {print $2}' "/proc/$pid/status"; }
ticks() { awk '{print $14 + $15}' "/proc/$pid/task/$1/stat"; }
threads() { ls "/proc/$pid/task"; }
# Steps to the next file with the Down key in the file list, samples until
# the process has been idle for a second, and prints the figures.
step() {
  local what=$1 before peak now main0 all0 main1 all1 idle=0 t=0
  before=$(rss); peak=$before
  main0=$(ticks "$pid"); all0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    xdotool key --window "$window" Down
  local last=$all0
  while [ $idle -lt 50 ] && [ $t -lt 3000 ]; do
    sleep 0.02; t=$((t + 1))
    now=$(rss); [ "$now" -gt "$peak" ] && peak=$now
    local cur; cur=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    if [ "$cur" = "$last" ]; then idle=$((idle + 1)); else idle=0; fi
    last=$cur
  done
  main1=$(ticks "$pid"); all1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  echo "$what: resident $((before / 1024)) MB -> peak $((peak / 1024)) MB (+$(((peak - before) / 1024)) MB);" \
    "CPU $(((all1 - all0) * 10)) ms, of it the window's thread $(((main1 - main0) * 10)) ms"
}
step "30000 x 30000 PNG"
step "JPEG bomb (claims 20000 x 20000)"
# The PNG again, and two keys 0.3 s into its decode: the decode is dropped,
# so the process goes idle soon after them instead of decoding for seconds.
xdotool key --window "$window" Up Up
sleep 1
xdotool key --window "$window" Down
sleep 0.3
all0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
xdotool key --window "$window" Down Down
sleep 1.5
all1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
echo "two keys 0.3 s into the PNG's decode: $(((all1 - all0) * 10)) ms of CPU after them" \
  "(the whole decode takes seconds); process alive: $(kill -0 "$pid" && echo yes)"
