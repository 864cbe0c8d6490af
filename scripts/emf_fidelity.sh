#!/usr/bin/env bash
# Prints the EMF fidelity table: for each file of the EMF corpus
# (scripts/emf_corpus.sh), the SSIM of our rendering against LibreOffice's
# (`soffice --headless --convert-to png`, a 300 dpi A4 page cropped to the
# picture) and our render time; then the median and the files below 0.8 over
# the good files (the corrupted ones are listed, not counted). Writes each
# file's pair of pictures, ours on the left, into OUT (default
# build/emf-fidelity/pairs).
# Usage: scripts/emf_fidelity.sh [BUILD_DIR [OUT]]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/emf-fidelity/pairs}
corpus=$build/emf-corpus
scripts/emf_corpus.sh "$corpus" >/dev/null
cmake --build "$build" --target emf_fidelity >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/png" "$out"
while IFS= read -r file; do
  rel=${file#"$corpus"/}
  ln -s "$(realpath "$file")" "$work/in/${rel//\//_}"
done < <(find "$corpus" -name '*.emf' | sort)
# One LibreOffice process for every file; its own profile, so that a
# running LibreOffice of the user's is not disturbed.
soffice -env:UserInstallation="file://$work/profile" --headless \
  --convert-to 'png:draw_png_Export:{"PixelWidth":{"type":"long","value":"2480"},"PixelHeight":{"type":"long","value":"3508"}}' \
  --outdir "$work/png" "$work"/in/*.emf >/dev/null 2>&1 || true
QT_QPA_PLATFORM=offscreen "$build/bench/emf_fidelity" "$corpus" "$work/png" "$out" >"$work/table.tsv"
python3 - "$work/table.tsv" <<'PY'
import statistics, sys

rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1])]
print(f"{'file':<52} {'size':>10} {'SSIM':>6} {'ours ms':>8}")
good = []
for r in rows:
    name, size, ssim = r[0], r[1], r[2]
    rest = r[3] if len(r) > 3 else ""
    print(f"{name:<52} {size:>10} {ssim:>6} {rest:>8}")
    if ssim != "-" and not name.startswith("libemf2svg-corrupted/"):
        good.append((float(ssim), name))
if good:
    values = [s for s, _ in good]
    print(f"good files compared: {len(good)}, median SSIM {statistics.median(values):.3f}, "
          f"below 0.8: {sum(v < 0.8 for v in values)}")
    print("worst:", ", ".join(f"{n} {s:.3f}" for s, n in sorted(good)[:10]))
PY
