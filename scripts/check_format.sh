#!/usr/bin/env bash
# Fails, naming each file, when clang-format (the repository's .clang-format)
# would change a C++ file the repository tracks.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
