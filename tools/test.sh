#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the Release build's unit, hosted-bundle and
# real-window tests, then the sanitizer, fuzzing and Windows steps. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$jobs"

# One virtual display for the whole run: some tests open real windows.
tools/with-display.sh ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 900

for step in format sanitizers fuzz windows; do
    if [ -f "tools/ci/$step.sh" ]; then
        echo "=== $step ==="
        bash "tools/ci/$step.sh"
    fi
done

echo "All tests passed. Screenshots and rendered files: build/artefacts/"
