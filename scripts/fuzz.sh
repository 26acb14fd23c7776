#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz and runs each for the given seconds over its seed corpus in
# fuzz/corpus/<target>/. One line per target; exits non-zero on any crash,
# leak, sanitizer report, time-out or failed agreement check.
# Usage: scripts/fuzz.sh [seconds]   (default 60 per target)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"

# clang-14 and its run-time libraries (libFuzzer, the sanitizers), pinned to
# the version the format check uses.
packages=(cmake make pkg-config libncurses-dev clang-14 libclang-rt-14-dev)
source "$root/scripts/install_packages.sh"
install_packages "${packages[@]}"

dir="$root/build-fuzz"
cmake -S "$root" -B "$dir" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARN_FUZZ=ON -DTARN_TESTS=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" --target tarn_fuzz_targets >&2

# Inputs the fuzzer finds go to a work corpus in the build tree, never into
# the repository's seeds.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for seeds in "$root"/fuzz/corpus/*/; do
  name="$(basename "$seeds")"
  binary="$dir/fuzz/$name"
  work="$dir/corpus/$name"
  artifacts="$dir/artifacts/$name"
  log="$dir/logs/$name.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  status=0
  "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work" "$seeds" >"$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  edges="$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)"
  if [ "$status" -eq 0 ]; then
    rate=$((${runs:-0} / (seconds > 0 ? seconds : 1)))
    echo "$name: ${runs:-0} runs, no crash ($rate runs/s, ${edges:-0} edges)"
  else
    reproducer="$(ls -t "$artifacts" 2>/dev/null | head -1)"
    echo "$name: CRASH after ${runs:-?} runs, reproducer $artifacts/${reproducer:-?} (log $log)"
    grep -m3 -E 'ERROR|runtime error|SUMMARY' "$log" | sed 's/^/  /' || true
    failed=1
  fi
done
exit "$failed"
