#!/usr/bin/env bash
# Sets up and builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test (the formatting, layering, install and package checks
# among them). Before the tests, with the compiler still free to use the cores:
#  - the Release tree of the programs that the package check needs, which is
#    also the Release build with warnings as errors (some appear only when
#    optimising);
#  - a lean ThreadSanitizer build of the threaded directory readers' tests, run;
#  - every fuzz target over its seed corpus, TARN_FUZZ_SECONDS each (20 by
#    default; 0 leaves fuzzing out);
#  - the Windows build (scripts/build-windows.sh), whose tarn.exe the lister's
#    plain-output tables also run under wine; TARN_WINDOWS=0 leaves it out.
# Then the test suite; then the Windows unit tests under wine, each test
# binary one test. Arguments go to the Linux suite's ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$("$root/scripts/setup.sh" asan)"
cmake --build "$dir" --target release_tree >&2

echo "== ThreadSanitizer: find-first and the tree reader" >&2
tsan_dir="$("$root/scripts/setup.sh" tsan dos_tests tarn_tests)"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  "$tsan_dir/tests/dos/dos_tests" --gtest_brief=1
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  "$tsan_dir/tests/tarn/tarn_tests" --gtest_brief=1 --gtest_filter='*Tree*:*Scan*'

fuzz_seconds="${TARN_FUZZ_SECONDS:-20}"
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== Fuzzing: every target ${fuzz_seconds} s over its corpus" >&2
  "$root/scripts/fuzz.sh" "$fuzz_seconds"
fi

windows="${TARN_WINDOWS:-1}"
if [ "$windows" != 0 ]; then
  echo "== The Windows build (mingw-w64)" >&2
  windows_dir="$("$root/scripts/build-windows.sh")"
  export TARN_WINDOWS_BUILD_DIR="$windows_dir"
fi

echo "== The test suite (AddressSanitizer and UndefinedBehaviorSanitizer)" >&2
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$dir" && ctest --output-on-failure -j"$(nproc)" "$@")

if [ "$windows" != 0 ]; then
  echo "== The Windows unit tests, under wine" >&2
  (cd "$TARN_WINDOWS_BUILD_DIR" && ctest --output-on-failure -j"$(nproc)")
fi
