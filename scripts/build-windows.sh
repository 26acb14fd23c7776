#!/usr/bin/env bash
# Builds the suite for 64-bit Windows into build-windows/: static executables,
# warnings as errors, cross-compiled with Debian's mingw-w64; GoogleTest is
# built for Windows from the sources in Debian's googletest package. Installs
# what is missing (the cross compiler, wine, the sources) and prepares the
# wine prefixes the tests run in (build-windows/wineprefix; when run as root
# also build-windows/wineprefix-user, owned by the ordinary user 65534, for
# the programs that change or delete files). A whole build also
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
if [ "$(id -u)" = 0 ]; then
  # Wine runs only in a prefix its user owns; HOME is the user's folder.
  install -d -o 65534 -g 65534 "$dir/wineprefix-user"
  setpriv --reuid=65534 --regid=65534 --clear-groups -- env HOME="$dir/wineprefix-user" \
    "$root/scripts/wine.sh" --prefix-only "$dir/wineprefix-user/prefix" >&2
fi
echo "$dir"
