#!/usr/bin/env bash
# Sets up and builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer,
# then runs every test (the formatting, layering, install and package checks
# among them). The package check's Release tree of the programs is also the
# Release build with warnings as errors (some appear only when optimising).
# Last, a lean build of the threaded directory readers' tests under
# ThreadSanitizer. Then every fuzz target for a short time over its corpus
# (TARN_FUZZ_SECONDS each, default 20; 0 leaves the fuzzing out). Arguments
# go to ctest for the main run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$("$root/scripts/setup.sh" asan)"
# The package check needs a Release tree of the programs; building it now
# keeps the compiler off the cores while the terminal tests run.
cmake --build "$dir" --target release_tree >&2
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$dir" && ctest --output-on-failure -j"$(nproc)" "$@")

echo "== ThreadSanitizer: find-first and the tree reader" >&2
tsan_dir="$("$root/scripts/setup.sh" tsan dos_tests tarn_tests)"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
"$tsan_dir/tests/dos/dos_tests" --gtest_brief=1
"$tsan_dir/tests/tarn/tarn_tests" --gtest_brief=1 --gtest_filter='*Tree*:*Scan*'

fuzz_seconds="${TARN_FUZZ_SECONDS:-20}"
if [ "$fuzz_seconds" -gt 0 ]; then
  echo "== Fuzzing: every target ${fuzz_seconds} s over its corpus" >&2
  "$root/scripts/fuzz.sh" "$fuzz_seconds"
fi
