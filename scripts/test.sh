#!/usr/bin/env bash
# Sets up and builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer,
# then runs every test (the formatting check among them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$("$root/scripts/setup.sh" asan)"
# The package check needs a Release tree of the programs; building it now
# keeps the compiler off the cores while the terminal tests run.
cmake --build "$dir" --target release_tree >&2
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$dir"
ctest --output-on-failure -j"$(nproc)" "$@"
