#!/usr/bin/env bash
# Builds the libFuzzer fuzzers (AddressSanitizer + UndefinedBehaviorSanitizer) and runs each for a bounded
# time from the committed seed corpus. Any finding (crash, sanitizer report, leak, failed check, an input that
# runs longer than 10 s) fails the step; the input that caused it is left in build-ci-fuzz/findings/.
#
#     tools/ci/fuzz.sh                  about a minute per fuzzer
#     FUZZ_SECONDS=3600 tools/ci/fuzz.sh   a longer local run
set -euo pipefail
cd "$(dirname "$0")/../.."

bash tools/install-deps.sh clang-14 libclang-rt-14-dev

seconds=${FUZZ_SECONDS:-60}
build=build-ci-fuzz
fuzzers=(state_block state_xml preset_file)

mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_LTO=OFF \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DVANTREL_SANITIZERS=address,undefined -DVANTREL_BUILD_FUZZERS=ON \
    -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCHMARKS=OFF -DVANTREL_BUILD_TOOLS=OFF > "$build/configure.log" \
    || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --parallel "$(nproc)" --target "${fuzzers[@]/#/vantrel_fuzz_}"

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The fuzzers run side by side; each grows a working corpus of its own from the committed seeds.
mkdir -p "$build/findings"
pids=()
for fuzzer in "${fuzzers[@]}"; do
    corpus="$build/corpus/$fuzzer"
    mkdir -p "$corpus"
    "$build/tests/fuzz/vantrel_fuzz_$fuzzer" "$corpus" "tests/fuzz/corpus/$fuzzer" \
        -dict=tests/fuzz/xml.dict -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$fuzzer-" > "$build/$fuzzer.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!fuzzers[@]}"; do
    if wait "${pids[$i]}"; then
        echo "${fuzzers[$i]}: $(grep -E '^stat::number_of_executed_units' "$build/${fuzzers[$i]}.log" | awk '{print $2}') inputs, no finding"
    else
        echo "${fuzzers[$i]}: FINDING (log: $build/${fuzzers[$i]}.log)"
        tail -n 60 "$build/${fuzzers[$i]}.log"
        failed=1
    fi
done

exit "$failed"
