#!/usr/bin/env bash
# Installs what is missing (Debian packages), configures and builds.
# Usage: scripts/setup.sh [release|asan|programs|tsan] [target...]   (default: release, everything)
#   programs: a Release build of the programs only (no tests), warnings as errors
#   tsan:     a ThreadSanitizer build, for the threaded tests
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:-release}"
shift || true
targets=()
for t in "$@"; do targets+=(--target "$t"); done

# clang-format-14: the one version the format check runs (Debian 12's); a
# pinned package, so that the check never silently changes or goes missing.
packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libncurses-dev libvterm-dev libutf8proc-dev clang-format-14 mandoc dpkg-dev file)
source "$root/scripts/install_packages.sh"
install_packages "${packages[@]}"

case "$kind" in
  release) dir="$root/build"; flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan) dir="$root/build-asan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DTARN_SANITIZE=ON) ;;
  programs) dir="$root/build-release"; flags=(-DCMAKE_BUILD_TYPE=Release -DTARN_TESTS=OFF) ;;
  tsan) dir="$root/build-tsan"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARN_THREAD_SANITIZE=ON) ;;
  *) echo "usage: $0 [release|asan|programs|tsan]" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$dir" "${flags[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)" "${targets[@]}" >&2
echo "$dir"
