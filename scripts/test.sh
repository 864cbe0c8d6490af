#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
# Usage: scripts/test.sh [DIR [cmake options...]]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
dir=${1:-build}
scripts/build.sh "$@"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
