#!/usr/bin/env bash
# Fails, naming each file, when clang-format (the repository's .clang-format)
# would change a C++ file the repository tracks, or when a name breaks the
# naming rule of .clang-tidy. The naming check reads the compile commands of a
# clang configuration of its own (configured, not built).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

dir=build-tidy
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DQUORVIN_TESTS=ON -DQUORVIN_BENCH=ON -DQUORVIN_FUZZ=OFF >/dev/null
git ls-files -z '*.cpp' | xargs -0 -P "$(nproc)" -n 8 clang-tidy -p "$dir" --quiet --extra-arg=-w
