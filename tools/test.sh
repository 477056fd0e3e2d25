#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the Release build's unit, hosted-bundle and
# real-window tests, then the CI steps (format, the preset tests on tmpfs, sanitizers, fuzzing, Windows). Exits
# non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

# The CI steps after the main test run, in order; a missing script fails the run rather than skipping a step.
ci_steps=(format tmpfs sanitizers fuzz windows)
for step in "${ci_steps[@]}"; do
    if [ ! -f "tools/ci/$step.sh" ]; then
        echo "CI step \"$step\" is missing: tools/ci/$step.sh" >&2
        exit 1
    fi
done

bash tools/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$jobs"

# One virtual display for the whole run: some tests open real windows.
tools/with-display.sh ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 900

for step in "${ci_steps[@]}"; do
    echo "=== $step ==="
    bash "tools/ci/$step.sh"
done

echo "All tests passed. Screenshots and rendered files: build/artefacts/"
