#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS seconds,
# seeded from fuzz/seeds/<target> and the sample files where a target names them
# ($QUORVIN_CORPUS_DIR, default ../shared/corpus; skipped when absent), and
# folders of the work tree that fuzz/seeds/<target>.local names (when there).
# Usage: scripts/fuzz.sh [DIR [SECONDS]]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=${1:-build-fuzz}
seconds=${2:-30}
corpus=${QUORVIN_CORPUS_DIR:-../shared/corpus}
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVIN_FUZZ=ON -DQUORVIN_TESTS=OFF -DQUORVIN_BENCH=OFF >/dev/null
cmake --build "$dir" --target fuzzers ${JOBS:+-j "$JOBS"}
shopt -s nullglob
for target in "$dir"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue  # not the AUTOMOC folders
  name=$(basename "$target")
  work=$(mktemp -d)
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds+=("fuzz/seeds/$name")
  [ -f "fuzz/seeds/$name.corpus" ] && while read -r rel; do
    [ -d "$corpus/$rel" ] && seeds+=("$corpus/$rel")
  done < "fuzz/seeds/$name.corpus"
  # folders of the work tree, such as what scripts/emf_corpus.sh fetched
  [ -f "fuzz/seeds/$name.local" ] && while read -r rel; do
    [ -d "$rel" ] && seeds+=("$rel")
  done < "fuzz/seeds/$name.local"
  echo "-- $name for ${seconds}s"
  mkdir -p "$dir/artifacts"
  QT_QPA_PLATFORM=offscreen "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$dir/artifacts/$name-" \
    -print_final_stats=1 "$work" "${seeds[@]}" 2>&1 | tail -n 5
  rm -rf "$work"
done
