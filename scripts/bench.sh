#!/usr/bin/env bash
# Builds and runs every benchmark program of the build (each bench_* there,
# whoever added it), then prints each benchmark's ratio beside its goal, as the
# benchmark reports them (the counters "ratio" and "goal", the label naming
# the baseline); a ratio without a goal is printed as such.
# Usage: scripts/bench.sh [--short] [DIR]
#   --short  one pass of each benchmark, to show that each still runs; the
#            figures are printed but mean nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
args=()
if [ "${1:-}" = "--short" ]; then
  args+=(--benchmark_min_time=0)
  export QUORVIN_BENCH_SHORT=1
  shift
fi
dir=${1:-build}
scripts/setup.sh
scripts/build.sh "$dir"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
while IFS= read -r program; do
  name=$(basename "$program")
  echo "== $name"
  if ! QT_QPA_PLATFORM=offscreen "$program" "${args[@]}" --benchmark_out="$out/$name.json" \
    --benchmark_out_format=json; then
    echo "bench: $name failed" >&2
    status=1
  fi
done < <(find "$dir" -type f -perm -u+x -name 'bench_*' | sort)

echo "== ratios beside their goals (ratio = our time / the baseline, same run)"
python3 - "$out" <<'PY'
import json, pathlib, sys

rows, over = [], 0
for path in sorted(pathlib.Path(sys.argv[1]).glob("*.json")):
    try:
        report = json.loads(path.read_text())
    except ValueError:
        rows.append((path.stem, "-", "-", "no report (the program failed)"))
        continue
    for b in report.get("benchmarks", []):
        name = f"{path.stem}: {b['name']}"
        if b.get("error_occurred"):
            rows.append((name, "-", "-", "skipped: " + b.get("error_message", "")))
        elif "ratio" in b and "goal" in b:
            met = b["ratio"] <= b["goal"]
            over += not met
            rows.append((name, f"{b['ratio']:.2f}", f"<= {b['goal']:g}",
                         f"{'ok  ' if met else 'OVER'} {b.get('label', '')}"))
        elif "ratio" in b:
            rows.append((name, f"{b['ratio']:.2f}", "-", "no goal " + b.get("label", "")))
        elif b.get("label"):
            rows.append((name, "-", "-", b["label"]))
width = max((len(r[0]) for r in rows), default=0)
for name, ratio, goal, note in rows:
    print(f"{name:<{width}}  {ratio:>7}  {goal:>7}  {note}")
print(f"bench: {over} of {sum(r[2] != '-' for r in rows)} ratios over their goal")
PY
exit "$status"
