#!/usr/bin/env bash
# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer (LeakSanitizer included),
# then the concurrency test built with ThreadSanitizer. Both are checked builds: JUCE's assertions are compiled
# in and fail the test that raises them. Exits non-zero on any report.
#
#     tools/ci/sanitizers.sh            both builds, in build-ci-asan/ and build-ci-tsan/
set -euo pipefail
cd "$(dirname "$0")/../.."

bash tools/install-deps.sh clang-14 libclang-rt-14-dev

jobs=$(nproc)

# LeakSanitizer's report fails the test; UBSan stops at its first finding.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

# JUCE loads the X11 libraries with dlopen and unloads them at shutdown; what they keep for the process's
# lifetime then looks leaked and cannot even be symbolised. Preloaded, they stay resident and nothing leaks.
x11_libraries="libX11.so.6 libXext.so.6 libXcursor.so.1 libXinerama.so.1 libXrandr.so.2 libXrender.so.1"

configure_checked_build() {
    local dir=$1 sanitizers=$2
    shift 2
    mkdir -p "$dir"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_LTO=OFF \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DVANTREL_SANITIZERS="$sanitizers" -DVANTREL_BUILD_BENCHMARKS=OFF "$@" > "$dir/configure.log" \
        || { cat "$dir/configure.log"; exit 1; }
}

echo "--- AddressSanitizer + UndefinedBehaviorSanitizer: whole suite"
configure_checked_build build-ci-asan address,undefined -DVANTREL_BUILD_TOOLS=ON
cmake --build build-ci-asan --parallel "$jobs" --target vantrel_tests vantrel_host_tests Vantrel_VST3

# The seccomp test ends its worker thread with a bare exit call, which ASan's thread registry does not survive;
# the Release suite runs it.
tools/with-display.sh env LD_PRELOAD="$x11_libraries" \
    ctest --test-dir build-ci-asan --output-on-failure --parallel "$jobs" --timeout 900 -E '^AudioThreadDeathTest\.'

# The bundle's own copy of JUCE writes its failed assertions to the standard error of whichever test hosts it.
if grep -h "JUCE Assertion failure" build-ci-asan/Testing/Temporary/LastTest.log; then
    echo "JUCE assertions failed inside the bundle (see above)"
    exit 1
fi

echo "--- ThreadSanitizer: host threads around one processor"
configure_checked_build build-ci-tsan thread -DVANTREL_BUILD_TOOLS=OFF
cmake --build build-ci-tsan --parallel "$jobs" --target vantrel_tests
HOME="$PWD/build-ci-tsan/test-home" build-ci-tsan/tests/vantrel_tests --gtest_filter='ProcessorConcurrencyTest.*' --gtest_repeat=3

echo "Sanitizer runs passed."
