#!/usr/bin/env bash
# Builds the suite for 64-bit Windows into build-windows/: static executables,
# warnings as errors, cross-compiled with Debian's mingw-w64; GoogleTest is
# built for Windows from the sources in Debian's googletest package. Installs
# what is missing (the cross compiler, wine, the sources) and prepares the
# wine prefix the tests run in (build-windows/wineprefix). A whole build also
# packs the release archive build-windows/tarn-suite-<version>-win64.zip.
# Prints the build folder. Arguments are targets to build (default: everything).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$root/build-windows"
targets=()
for t in "$@"; do targets+=(--target "$t"); done

source "$root/scripts/install_packages.sh"
install_packages cmake make g++-mingw-w64-x86-64-posix googletest wine wine64 clang-format-14 \
  mandoc bsdextrautils

cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$dir" -j"$(nproc)" "${targets[@]}" >&2
if [ "${#targets[@]}" -eq 0 ]; then
  "$root/scripts/windows-archive.sh" "$dir" >&2
fi
"$root/scripts/wine.sh" --prefix-only "$dir/wineprefix" >&2
echo "$dir"
