#!/usr/bin/env bash
# Configures (once) and builds a Release tree of the programs alone, without
# tests or sanitizers, for the package check: the package must never carry
# sanitizer builds. Up to date, it does nothing but check that it is.
# Usage: release_tree.sh SOURCE_DIR TREE GENERATOR C_COMPILER CXX_COMPILER [LAUNCHER]
set -euo pipefail
source_dir=$1 tree=$2 generator=$3 c_compiler=$4 cxx_compiler=$5 launcher=${6:-}
if [ ! -f "$tree/CMakeCache.txt" ]; then
  args=(-S "$source_dir" -B "$tree" -G "$generator" -DCMAKE_BUILD_TYPE=Release
        -DTARN_TESTS=OFF -DTARN_BENCH=OFF -DTARN_SANITIZE=OFF
        -DCMAKE_C_COMPILER="$c_compiler" -DCMAKE_CXX_COMPILER="$cxx_compiler")
  [ -n "$launcher" ] && args+=(-DCMAKE_C_COMPILER_LAUNCHER="$launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
  cmake "${args[@]}" >/dev/null
fi
cmake --build "$tree" --parallel "$(nproc)"
