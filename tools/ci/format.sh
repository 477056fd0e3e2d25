#!/usr/bin/env bash
# Fails when a C++ file of ours is not formatted with the committed .clang-format.
set -euo pipefail
cd "$(dirname "$0")/../.."

formatter=$(command -v clang-format-14 || command -v clang-format)
git ls-files '*.cpp' '*.h' | xargs "$formatter" --dry-run -Werror
